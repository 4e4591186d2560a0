#include "platform/posix/user32/controls/ControlNotification.h"

#include "platform/posix/user32/WindowTable.h"

namespace win32posix {

void ControlNotification::send(HWND control, WORD code) {
  HWND parent;
  LONG_PTR id;
  {
    WindowTable::Lock lock;
    WindowRecord* record = WindowTable::find(lock, control);
    if (record == nullptr || WindowTable::isRoot(record->parent)) return;
    parent = record->parent;
    id = record->id;
  }
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

}  // namespace win32posix
