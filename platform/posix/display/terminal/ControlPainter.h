// Draws one child window into its cells from the state the snapshot copied:
// push buttons (the default one marked), check boxes and radio buttons, group
// boxes, static texts and icons, edits with caret, selection and scrolling,
// list boxes and progress bars. The focused control is shown in reverse
// video; a disabled one is dimmed.
#pragma once

#include "platform/posix/display/terminal/CellClip.h"
#include "platform/posix/display/terminal/CellGrid.h"
#include "platform/posix/display/WindowView.h"

namespace win32posix {

class ControlPainter {
 public:
  // area: the control's own cells; clip: its parent's, which nothing leaves;
  // gap: the cells at the area's right that a one-line label keeps free
  // before the control beside it, and gives up when it must (LabelFit).
  static void paint(CellGrid& grid, const WindowView& view, const CellClip& area, const CellClip& clip, int gap = 0);
};

}  // namespace win32posix
