// Mnemonics: the character after a single '&' in a control's text. Typing it
// (with Alt, or alone where the focused control takes no characters) acts on
// the control: a button is clicked (BM_CLICK; a real button takes the focus
// as part of its click), a label hands the focus to the control after it,
// anything else gets the focus.
#pragma once

#include "platform/win32.h"

namespace win32posix {

class DialogMnemonics {
 public:
  // True when a control of the dialog has this mnemonic; it has then been acted on.
  static bool press(HWND dialog, HWND focus, char character);
  // Whether `text` marks `character` (in any case) as its mnemonic.
  static bool marks(const char* text, char character);
};

}  // namespace win32posix
