// Posting into queues and reading them: PostMessageA, PostThreadMessageA,
// PostQuitMessage, GetMessageA, PeekMessageA, WaitMessage, GetMessageTime.
// Every read first runs the messages other threads have sent to this thread.
#include "platform/posix/user32/messages/MessageDelivery.h"
#include "platform/posix/user32/messages/ThreadQueues.h"
#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {
namespace {

// A window filter stands for the window and its descendants; -1 for the
// messages posted to the thread itself.
bool makeFilter(HWND window, UINT first, UINT last, MessageFilter* filter) {
  filter->first = first;
  filter->last = last;
  if (window == nullptr) return true;
  if (window == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) {
    filter->windows = MessageFilter::Windows::threadOnly;
    return true;
  }
  return WindowAccess::checked(window, false, [&](const WindowTable::Lock& lock, WindowRecord&) {
    filter->windows = MessageFilter::Windows::listed;
    filter->listed = WindowTable::subtree(lock, window);
    return true;
  });
}

// The queue of the window's thread, and the window's own spelling of its
// handle, so that filters compare posted messages by equal values.
std::shared_ptr<MessageQueue> queueOf(HWND window, HWND* handle) {
  return WindowAccess::with<std::shared_ptr<MessageQueue>>(
      window, nullptr, [&](const WindowTable::Lock&, WindowRecord& record) {
        *handle = record.handle;
        return record.queue;
      });
}

MSG messageOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{window, message, wParam, lParam, 0, {0, 0}};
}

}  // namespace
}  // namespace win32posix

using win32posix::MessageDelivery;
using win32posix::MessageFilter;
using win32posix::MessageQueue;
using win32posix::ThreadQueues;

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == nullptr) return ThreadQueues::current()->post(win32posix::messageOf(nullptr, message, wParam, lParam));
  HWND handle = nullptr;
  std::shared_ptr<MessageQueue> queue = win32posix::queueOf(window, &handle);
  if (queue == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!queue->post(win32posix::messageOf(handle, message, wParam, lParam))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<MessageQueue> queue = ThreadQueues::find(threadId);
  if (queue == nullptr || !queue->post(win32posix::messageOf(nullptr, message, wParam, lParam))) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) { ThreadQueues::current()->postQuit(exitCode); }

BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  MessageQueue& queue = ThreadQueues::own();
  for (;;) {
    MessageDelivery::serveSent(queue);
    // Made afresh each round: the window may have gained children meanwhile.
    MessageFilter filter;
    if (!win32posix::makeFilter(window, filterMin, filterMax, &filter)) return -1;
    if (queue.retrieve(filter, true, message)) return message->message == WM_QUIT ? FALSE : TRUE;
    queue.waitForChange(filter);
  }
}

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MessageQueue& queue = ThreadQueues::own();
  MessageDelivery::serveSent(queue);
  MessageFilter filter;
  if (!win32posix::makeFilter(window, filterMin, filterMax, &filter)) return FALSE;
  return queue.retrieve(filter, (removeMessage & PM_REMOVE) != 0, message) ? TRUE : FALSE;
}

BOOL WINAPI WaitMessage() {
  MessageQueue& queue = ThreadQueues::own();
  if (MessageDelivery::serveSent(queue)) return TRUE;
  queue.waitForChange(MessageFilter());
  MessageDelivery::serveSent(queue);
  return TRUE;
}

LONG WINAPI GetMessageTime() { return ThreadQueues::current()->lastMessageTime(); }
