/*
 * Sends a control's WM_COMMAND to its parent, or nothing if the control is gone or its parent is
 * the root. The send waits until the lock is released, because it runs the parent's code.
 */
#include "platform/posix/user32/controls/ControlNotification.h"

#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {

void ControlNotification::send(HWND control, WORD code) {
  HWND parent = nullptr;
  LONG_PTR id = 0;
  bool notifies = WindowAccess::with(control, false, [&](const WindowTable::Lock&, WindowRecord& record) {
    if (WindowTable::isRoot(record.parent)) return false;
    parent = record.parent;
    id = record.id;
    return true;
  });
  if (!notifies) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

}  // namespace win32posix
