// RedrawWindow: the back ends draw every window from its state at their own
// pace, and there is no update region to invalidate or paint at once. What a
// caller asks for is that the screen shows the window as it stands, which the
// next frame does once the window table's count of changes has moved; the
// table's lock, held here to find the window, moves it.
#include "platform/posix/user32/windows/WindowAccess.h"

BOOL WINAPI RedrawWindow(HWND window, const RECT*, HRGN, UINT) {
  return win32posix::WindowAccess::checked(window, FALSE, [](const win32posix::WindowTable::Lock&,
                                                              win32posix::WindowRecord&) { return TRUE; });
}
