// SendMessageA, within a thread and across threads.
#include <memory>

#include "platform/posix/user32/messages/MessageDelivery.h"
#include "platform/posix/user32/messages/ThreadQueues.h"
#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {
namespace {

struct Target {
  bool exists = false;
  bool here = false;  // owned by the calling thread, or by nobody (the desktop)
  WNDPROC procedure = nullptr;
  std::shared_ptr<MessageQueue> queue;
};

Target targetOf(HWND window) {
  return WindowAccess::with(window, Target(), [](const WindowTable::Lock&, WindowRecord& record) {
    Target target;
    target.exists = true;
    target.here = record.threadId == 0 || record.threadId == GetCurrentThreadId();
    target.procedure = record.procedure;
    target.queue = record.queue;
    return target;
  });
}

// The procedure to run on this thread; null when the window is gone or
// another thread's. Only what the call needs is read: no reference to the
// window's queue is taken, whose count the sender moves too.
WNDPROC procedureHere(HWND window) {
  return WindowAccess::with(window, WNDPROC(nullptr), [](const WindowTable::Lock&, WindowRecord& record) {
    const bool here = record.threadId == 0 || record.threadId == GetCurrentThreadId();
    return here ? record.procedure : nullptr;
  });
}

void serve(SentCall& call) {
  LRESULT result = MessageDelivery::callHere(call.window, call.message, call.wParam, call.lParam);
  call.sender->answer(call, result);
}

LRESULT sendToOtherThread(MessageQueue& receiver, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SentCall call;
  call.window = window;
  call.message = message;
  call.wParam = wParam;
  call.lParam = lParam;
  MessageQueue& self = ThreadQueues::own();
  call.sender = &self;
  if (!receiver.deliver(&call)) return 0;  // the owner thread has ended
  while (SentCall* incoming = self.awaitAnswer(call)) serve(*incoming);
  call.awaitRelease();
  return call.result;  // answered under the sender's lock, read by the sender alone
}

}  // namespace

LRESULT MessageDelivery::callHere(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = procedureHere(window);
  return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT MessageDelivery::send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Target target = targetOf(window);
  if (!target.exists) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (target.here) return target.procedure != nullptr ? target.procedure(window, message, wParam, lParam) : 0;
  return sendToOtherThread(*target.queue, window, message, wParam, lParam);
}

bool MessageDelivery::serveSent(MessageQueue& queue) {
  bool any = false;
  while (SentCall* call = queue.nextSent()) {
    serve(*call);
    any = true;
  }
  return any;
}

}  // namespace win32posix

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return win32posix::MessageDelivery::send(window, message, wParam, lParam);
}
