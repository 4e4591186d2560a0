// ClientToScreen and ScreenToClient: between a window's client area and the screen.
#include "platform/posix/user32/windows/WindowPlacement.h"

namespace {

// With a client origin of (100, 50), sign 1 turns (10, 5) into (110, 55) and sign -1 turns it
// back. On failure the point is left as it was and the last error tells which argument was bad.
bool convert(HWND window, LPPOINT point, int sign) {
  if (point == nullptr || !IsWindow(window)) {
    SetLastError(point == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  POINT origin = win32posix::WindowPlacement::clientOrigin(window);
  point->x += sign * origin.x;
  point->y += sign * origin.y;
  return true;
}

}  // namespace

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point) { return convert(window, point, 1) ? TRUE : FALSE; }

BOOL WINAPI ScreenToClient(HWND window, LPPOINT point) { return convert(window, point, -1) ? TRUE : FALSE; }
