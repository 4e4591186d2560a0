/*
 * Offers wheel turns and keys to the scrolling first and passes on what it declines; clicks go
 * straight to the windows.
 */
#include "platform/posix/display/terminal/TerminalInput.h"

namespace win32posix {

bool TerminalInput::deliver(const InputEvent& event, const RenderedScreen& shown) {
  switch (event.type) {
    case InputEvent::Type::mouse:
      delivery.pointer(clicks.translate(event, shown));
      return false;
    case InputEvent::Type::wheel:
      if (scrolling.wheel(event, shown)) return true;
      InputDelivery::wheel(TerminalClicks::at(event, shown), event.notches, event);
      return false;
    case InputEvent::Type::key:
      // With no text cut short, the key target is not looked up here for scrolling.
      if (!shown.cutTexts.empty() && scrolling.key(event, shown, InputDelivery::keyTarget())) return true;
      InputDelivery::key(event);
      return false;
    default:
      InputDelivery::key(event);
      return false;
  }
}

}  // namespace win32posix
