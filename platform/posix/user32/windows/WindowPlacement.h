// Position, size, z-order and visibility, changed with the messages Windows
// sends: WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED (whose
// default processing sends WM_MOVE and WM_SIZE), and WM_SHOWWINDOW.
#pragma once

#include "platform/win32.h"

namespace win32posix {

// Set in WM_WINDOWPOSCHANGED when the client area kept its size or its place,
// so that DefWindowProcA sends no WM_SIZE or WM_MOVE for it.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

class WindowPlacement {
 public:
  // passActivation: hiding the active window activates another (not while it is being destroyed).
  static BOOL setPosition(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags,
                          bool passActivation);
  static BOOL show(HWND window, int command, bool passActivation);
  // WM_SIZE and WM_MOVE with the window's current client area.
  static void sendSizeAndMove(HWND window);
  // What WM_MOVE and WM_SIZE say of the window's current client area.
  struct ClientReport {
    LPARAM origin;    // WM_MOVE's lParam
    WPARAM sizeKind;  // WM_SIZE's wParam
    LPARAM size;      // WM_SIZE's lParam
  };
  // False when there is no such window.
  static bool reportOf(HWND window, ClientReport* report);
  // The screen position of the origin of a window's client area.
  static POINT clientOrigin(HWND window);
};

}  // namespace win32posix
