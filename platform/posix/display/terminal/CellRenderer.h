// Draws a snapshot of the screen into character cells: each top-level window
// with its frame, caption and close box, then its controls from their state,
// and on the frame the marks of a text its cells cut short.
#pragma once

#include <map>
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

// A text with more lines than the cells it shows in: the terminal scrolls
// it (TextScrolling), as a message box of a long report is taller than the
// screen. The frame of its window marks that more lines follow, above or below.
struct CutText {
  HWND text = nullptr;
  HWND topLevel = nullptr;
  int lines = 0;
  int first = 0;  // the line shown on its first row
  int rows = 0;   // rows it shows
  // The focus in its window is on a push button, or nowhere: the keys that
  // scroll mean nothing to it there.
  bool keysFree = false;

  bool moreAbove() const { return first > 0; }
  bool moreBelow() const { return first + rows < lines; }
};

// The line each scrolled text shows first; a text not named shows its first line.
using FirstLines = std::map<HWND, int>;

struct RenderedScreen {
  CellGrid grid;
  std::vector<DrawnWindow> windows;
  std::vector<CutText> cutTexts;

  const DrawnWindow* find(HWND window) const;
  // The first text cut short in that top-level window, or null.
  const CutText* cutTextOf(HWND topLevel) const;
};

class CellRenderer {
 public:
  static RenderedScreen render(const ScreenSnapshot& snapshot, int columns, int rows,
                               const FirstLines& firstLines = FirstLines());
};

}  // namespace win32posix
