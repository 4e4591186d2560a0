// The folder browser fitted to the screen. Its list of folders takes what
// height the screen has, less a character row above and below for a frame,
// so that it shows as many folders as the screen can; the path moves up into
// the status line's place when the caller asked for no status text. The list
// keeps three lines however low the screen, and the dialog is then taller
// than the screen. The browser is centred on the screen again.
#pragma once

#include "platform/win32.h"

namespace win32posix {

class BrowserLayout {
 public:
  static void fit(HWND dialog, bool statusShown);
};

}  // namespace win32posix
