// The terminal's own scrolling of a text its cells cut short, such as a
// message box whose report is taller than the screen: the windows keep the
// whole text, and only the view of it moves. While the focus in the text's
// window is on a push button (or nowhere), Up and Down move the text a line,
// Page Up and Page Down a page but a line, Home and End to its first and last
// page; the wheel over the window moves it three lines a notch. The keys
// that move it do not reach the window; the others (Enter, Escape, Tab, Left,
// Right) still do.
#pragma once

#include "platform/posix/display/InputEvent.h"
#include "platform/posix/display/terminal/CellRenderer.h"

namespace win32posix {

class TextScrolling {
 public:
  // keyTarget: the window keys go to now. True when the key moved a text, or
  // would have but for its end: either way it goes no further.
  bool key(const InputEvent& event, const RenderedScreen& shown, HWND keyTarget);
  // True when the wheel was turned over a window with a text cut short.
  bool wheel(const InputEvent& event, const RenderedScreen& shown);
  // Forgets the texts no longer cut short on the screen.
  void keepOnly(const RenderedScreen& shown);

  const FirstLines& firstLines() const { return first; }

 private:
  void moveTo(const CutText& cut, int line);

  FirstLines first;
};

}  // namespace win32posix
