/*
 * Sends WM_PARENTNOTIFY to a child window's parent, unless the child opted out or its parent is
 * the root. Parent and id are copied under the lock, and the send follows its release.
 */
#include "platform/posix/user32/ParentNotification.h"

#include "platform/posix/user32/WindowTable.h"

namespace win32posix {

void ParentNotification::send(HWND child, UINT event) {
  HWND parent;
  LONG_PTR id;
  {
    WindowTable::Lock lock;
    WindowRecord* record = WindowTable::find(lock, child);
    if (record == nullptr || !record->isChild() || (record->exStyle & WS_EX_NOPARENTNOTIFY) != 0) return;
    if (WindowTable::isRoot(record->parent)) return;
    parent = record->parent;
    id = record->id;
  }
  SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, id), reinterpret_cast<LPARAM>(child));
}

}  // namespace win32posix
