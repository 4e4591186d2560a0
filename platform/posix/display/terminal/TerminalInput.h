// Where each thing the user did at the terminal goes: a key or a turn of the
// wheel that scrolls a text cut short stays with the terminal (TextScrolling);
// a click goes to the windows as PointerInput (TerminalClicks), a turn of the
// wheel elsewhere as WM_MOUSEWHEEL, the other keys and characters to the key
// target (InputDelivery).
#pragma once

#include "platform/posix/display/InputDelivery.h"
#include "platform/posix/display/InputEvent.h"
#include "platform/posix/display/terminal/CellRenderer.h"
#include "platform/posix/display/terminal/TerminalClicks.h"
#include "platform/posix/display/terminal/TextScrolling.h"

namespace win32posix {

class TerminalInput {
 public:
  // shown: what the user sees. True when a text scrolled, which only a new
  // drawing of the screen shows, as no window changed.
  bool deliver(const InputEvent& event, const RenderedScreen& shown);
  // To draw the screen with: the lines the scrolled texts show first.
  const FirstLines& firstLines() const { return scrolling.firstLines(); }
  // After each drawing: texts no longer cut short are forgotten.
  void drawn(const RenderedScreen& shown) { scrolling.keepOnly(shown); }

 private:
  TerminalClicks clicks;
  InputDelivery delivery;
  TextScrolling scrolling;
};

}  // namespace win32posix
