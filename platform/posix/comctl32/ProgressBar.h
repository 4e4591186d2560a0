// The progress bar class "msctls_progress32": a range, a position kept within
// it, and a step. Registered by InitCommonControls and InitCommonControlsEx.
#pragma once

#include "platform/win32.h"

namespace win32posix {

class ProgressBar {
 public:
  // Registers the class once; later calls do nothing.
  static void registerClass();
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace win32posix
