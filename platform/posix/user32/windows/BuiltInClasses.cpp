/*
 * Fills a new class table with the desktop, message-only parent and dialog classes, then lets the
 * standard controls add theirs.
 */
#include "platform/posix/user32/windows/BuiltInClasses.h"

#include "platform/posix/user32/windows/ClassTable.h"
#include "platform/posix/user32/controls/StandardControls.h"

namespace win32posix {
namespace {

WNDCLASSEXA described(LPCSTR name, WNDPROC procedure) {
  WNDCLASSEXA description{};
  description.cbSize = sizeof description;
  description.lpfnWndProc = procedure;
  description.lpszClassName = name;
  return description;
}

}  // namespace

// Works on the table it is given because it runs inside that table's constructor, before
// ClassTable::instance() can return it.
void BuiltInClasses::registerAll(ClassTable& table) {
  // The desktop's class is the integer atom 32769 on Windows.
  table.addBuiltIn(described("#32769", DefWindowProcA), 32769);
  table.addBuiltIn(described("Message", DefWindowProcA), 0);
  WNDCLASSEXA dialog = described("#32770", DefDlgProcA);
  dialog.style = CS_SAVEBITS | CS_DBLCLKS;
  dialog.cbWndExtra = DLGWINDOWEXTRA;
  table.addBuiltIn(dialog, 32770);
  StandardControls::registerAll(table);
}

}  // namespace win32posix
