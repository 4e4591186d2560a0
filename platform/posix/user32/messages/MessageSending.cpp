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

void serve(SentCall& call) {
  LRESULT result = MessageDelivery::callHere(call.window, call.message, call.wParam, call.lParam);
  std::shared_ptr<MessageQueue> sender = call.sender;  // outlives the call, which ends with the answer
  sender->answer(call, result);
}

LRESULT sendToOtherThread(MessageQueue& receiver, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SentCall call;
  call.window = window;
  call.message = message;
  call.wParam = wParam;
  call.lParam = lParam;
  call.sender = ThreadQueues::current();
  MessageQueue& self = *call.sender;
  if (!receiver.deliver(&call)) return 0;  // the owner thread has ended
  while (SentCall* incoming = self.awaitAnswer(call)) serve(*incoming);
  return call.result;  // answered under the sender's lock, read by the sender alone
}

}  // namespace

LRESULT MessageDelivery::callHere(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Target target = targetOf(window);
  if (!target.exists || !target.here || target.procedure == nullptr) return 0;
  return target.procedure(window, message, wParam, lParam);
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
