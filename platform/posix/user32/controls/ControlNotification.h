// A control tells its parent what happened with WM_COMMAND: the control's id
// and the notification code in wParam, the control's window in lParam.
#pragma once

#include "platform/win32.h"

namespace win32posix {

class ControlNotification {
 public:
  static void send(HWND control, WORD code);
};

}  // namespace win32posix
