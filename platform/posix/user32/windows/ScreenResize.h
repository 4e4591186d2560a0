// A new size of the screen, as a display back end finds it (a terminal was
// resized): the desktop window takes it, and every top-level window hears
// WM_DISPLAYCHANGE with it. The message is posted, so that each window's own
// thread handles it and no window procedure runs on the back end's. A
// DS_CENTER dialog centres itself on the new screen when it hears it
// (DefDlgProcA), so that it stays centred however often the size changes.
#pragma once

#include "platform/win32.h"

namespace win32posix {

class ScreenResize {
 public:
  // Nothing happens when the screen has that size already.
  static void apply(int width, int height);
};

}  // namespace win32posix
