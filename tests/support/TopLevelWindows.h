// The top-level windows of this process, as the desktop lists them.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

class TopLevelWindows {
 public:
  static std::vector<HWND> ofThisProcess();
  // The visible, enabled dialogs (message boxes included): what a user could
  // answer now.
  static std::vector<HWND> openDialogs();
  // One line per visible window of the process (hidden helper windows such as
  // an input method's are left out), for failure reports; "none" when there
  // are none.
  static std::string report();
};
