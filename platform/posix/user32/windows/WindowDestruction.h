// The end of windows: DestroyWindow's messages in Windows' order, the quiet
// end of a window whose creation failed, and the silent end of the windows
// of a thread that has finished.
#pragma once

#include "platform/win32.h"

namespace win32posix {

class WindowDestruction {
 public:
  static BOOL destroy(HWND window);
  // WM_NCCREATE answered FALSE or WM_CREATE answered -1: only WM_NCDESTROY, as Wine sends.
  static void abandon(HWND window);
  static void discardThreadWindows(DWORD threadId);
};

}  // namespace win32posix
