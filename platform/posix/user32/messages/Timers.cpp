// SetTimer and KillTimer: timers live in the queue of the thread that owns
// the window (or that set a thread timer), and are only set from that thread.
#include "platform/posix/user32/messages/ThreadQueues.h"
#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {
namespace {

bool ownedHere(HWND window) {
  return WindowAccess::checked(window, false, [](const WindowTable::Lock&, WindowRecord& record) {
    if (record.threadId == GetCurrentThreadId()) return true;
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  });
}

}  // namespace
}  // namespace win32posix

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerFunction) {
  if (window != nullptr && !win32posix::ownedHere(window)) return 0;
  UINT_PTR timer = win32posix::ThreadQueues::current()->setTimer(window, id, elapse, timerFunction);
  // A window's timer 0 exists, but 0 would read as failure.
  return (window != nullptr && timer == 0) ? 1 : timer;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
  if (window != nullptr && !win32posix::ownedHere(window)) return FALSE;
  if (!win32posix::ThreadQueues::current()->killTimer(window, id)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
