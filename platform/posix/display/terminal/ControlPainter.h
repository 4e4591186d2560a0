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

// The lines of a text and those of them that show: a text with more lines
// than rows shows `rows` of them from `first`.
struct TextLines {
  int lines = 0;
  int first = 0;
  int rows = 0;
};

class ControlPainter {
 public:
  // area: the control's own cells; clip: its parent's, which nothing leaves;
  // gap: the cells at the area's right that a one-line label keeps free
  // before the control beside it, and gives up when it must (LabelFit);
  // firstLine: the line a text taller than its cells shows first, moved in
  // so that its last line shows no higher than its last row.
  // Returns the lines of a text several rows high; nothing for the other controls.
  static TextLines paint(CellGrid& grid, const WindowView& view, const CellClip& area, const CellClip& clip,
                         int gap = 0, int firstLine = 0);
};

}  // namespace win32posix
