// The input messages for one decoded key press or character, as a keyboard
// would make them: WM_KEYDOWN and WM_KEYUP (WM_SYSKEY... with Alt), with the
// Shift, Control and Alt keys pressed around the key when the event has them.
// The thread's own TranslateMessage makes WM_CHAR from the key, as on
// Windows; a character that no key of the US layout makes (anything beyond
// ASCII) comes as WM_CHAR messages, one per byte of its UTF-8.
#pragma once

#include <vector>

#include "platform/posix/display/InputEvent.h"
#include "platform/win32.h"

namespace win32posix {

class KeyStrokes {
 public:
  // hwnd is left null, for the caller to address.
  static std::vector<MSG> of(const InputEvent& event);
};

}  // namespace win32posix
