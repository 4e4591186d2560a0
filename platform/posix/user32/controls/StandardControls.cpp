/*
 * Describes four control classes, pairing a name and style with a window procedure, and adds them
 * to the class table as built-ins.
 */
#include "platform/posix/user32/controls/StandardControls.h"

#include "platform/posix/user32/windows/ClassTable.h"
#include "platform/posix/user32/controls/ControlState.h"

namespace win32posix {
namespace {

WNDCLASSEXA controlClass(LPCSTR name, WNDPROC procedure, UINT style) {
  // Fields not set below stay zero, so the classes carry no cursor or background brush.
  WNDCLASSEXA description{};
  description.cbSize = sizeof description;
  description.style = style;
  description.lpfnWndProc = procedure;
  description.cbWndExtra = ControlState::extraBytes;
  description.lpszClassName = name;
  return description;
}

}  // namespace

void StandardControls::registerAll(ClassTable& table) {
  table.addBuiltIn(controlClass("Button", buttonProcedure, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW), 0);
  // Without CS_DBLCLKS the window would never receive WM_LBUTTONDBLCLK.
  table.addBuiltIn(controlClass("Static", staticProcedure, CS_DBLCLKS | CS_PARENTDC), 0);
  table.addBuiltIn(controlClass("Edit", editProcedure, CS_DBLCLKS | CS_PARENTDC), 0);
  table.addBuiltIn(controlClass("ListBox", listBoxProcedure, CS_DBLCLKS | CS_PARENTDC), 0);
}

}  // namespace win32posix
