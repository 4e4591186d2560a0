// A click on a cell in screen terms: the window drawn in that cell and the
// pixel at the cell's centre in its top-level window's layout. The button
// coming up is measured in the layout it went down in, as the window it went
// down on is the one that hears of it.
#pragma once

#include "platform/posix/display/InputEvent.h"
#include "platform/posix/display/PointerInput.h"
#include "platform/posix/display/terminal/CellRenderer.h"

namespace win32posix {

class TerminalClicks {
 public:
  // screen: what the user sees, which is what they clicked.
  PointerInput translate(const InputEvent& event, const RenderedScreen& screen);
  // Where the wheel was turned: the window drawn in the cell, in its own layout.
  static PointerInput at(const InputEvent& event, const RenderedScreen& screen);

 private:
  CellLayout pressedLayout;
};

}  // namespace win32posix
