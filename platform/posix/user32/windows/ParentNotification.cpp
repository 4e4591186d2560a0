/*
 * Copies the parent and id out under the table's lock and sends after releasing it, because the
 * parent's window procedure runs during the send.
 */
#include "platform/posix/user32/windows/ParentNotification.h"

#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {

void ParentNotification::send(HWND child, UINT event) {
  HWND parent = nullptr;
  LONG_PTR id = 0;
  bool notifies = WindowAccess::with(child, false, [&](const WindowTable::Lock&, WindowRecord& record) {
    if (!record.isChild() || (record.exStyle & WS_EX_NOPARENTNOTIFY) != 0) return false;
    if (WindowTable::isRoot(record.parent)) return false;
    parent = record.parent;
    id = record.id;
    return true;
  });
  if (!notifies) return;
  // The event goes in the low word and the low 16 bits of the id in the high word.
  SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, id), reinterpret_cast<LPARAM>(child));
}

}  // namespace win32posix
