// Draws a snapshot of the screen into character cells: each top-level window
// with its frame, caption and close box, then its controls from their state.
#pragma once

#include <vector>

#include "platform/posix/display/terminal/CellGrid.h"
#include "platform/posix/display/terminal/CellLayout.h"
#include "platform/posix/display/ScreenSnapshot.h"

namespace win32posix {

// What was drawn where: enough to turn a click on a cell back into a window
// and a point in its client area.
struct DrawnWindow {
  HWND window = nullptr;
  HWND topLevel = nullptr;
  POINT clientOrigin = {0, 0};  // screen pixels
  bool enabled = true;
  CellLayout layout;
};

struct RenderedScreen {
  CellGrid grid;
  std::vector<DrawnWindow> windows;

  const DrawnWindow* find(HWND window) const;
};

class CellRenderer {
 public:
  static RenderedScreen render(const ScreenSnapshot& snapshot, int columns, int rows);
};

}  // namespace win32posix
