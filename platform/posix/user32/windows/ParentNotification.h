// WM_PARENTNOTIFY for a child window being created or destroyed, unless the
// child has WS_EX_NOPARENTNOTIFY.
#pragma once

#include "platform/win32.h"

namespace win32posix {

class ParentNotification {
 public:
  static void send(HWND child, UINT event);
};

}  // namespace win32posix
