// DispatchMessageA and CallWindowProcA.
#include "platform/posix/user32/messages/ThreadQueues.h"
#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {
namespace {

// A WM_TIMER names its timer procedure in lParam; only a procedure that a
// live timer of this thread was set with is called, so that a posted WM_TIMER
// cannot make the thread jump to an arbitrary address.
LRESULT dispatchTimer(const MSG& message) {
  auto procedure = reinterpret_cast<TIMERPROC>(message.lParam);
  if (!ThreadQueues::current()->hasTimer(message.hwnd, message.wParam, procedure)) return 0;
  procedure(message.hwnd, WM_TIMER, message.wParam, GetTickCount());
  return 0;
}

}  // namespace
}  // namespace win32posix

LRESULT WINAPI DispatchMessageA(const MSG* message) {
  if (message == nullptr) return 0;
  if (message->message == WM_TIMER && message->lParam != 0) return win32posix::dispatchTimer(*message);
  if (message->hwnd == nullptr) return 0;
  using win32posix::WindowTable;
  WNDPROC procedure = win32posix::WindowAccess::checked<WNDPROC>(
      message->hwnd, nullptr, [](const WindowTable::Lock&, win32posix::WindowRecord& record) -> WNDPROC {
        if (record.threadId == GetCurrentThreadId()) return record.procedure;
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return nullptr;
      });
  return procedure != nullptr ? procedure(message->hwnd, message->message, message->wParam, message->lParam) : 0;
}

LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}
