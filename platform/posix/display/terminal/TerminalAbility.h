// Whether the dialogs can be shown on these descriptors at all. Without a
// terminal on both ends, or with one whose type the terminal database does
// not know or that cannot put the cursor where it likes and clear the screen,
// the dialogs would be drawn where nobody sees them (or as one smeared line),
// and a key pressed blind would run a whole job unseen: the program refuses
// instead, and says why.
#pragma once

#include <string>

namespace win32posix {

class TerminalAbility {
 public:
  // What stops the terminal showing the dialogs, in a few words; empty when
  // nothing does. term: the value of TERM, null when it is not set.
  static std::string lacking(int input, int output, const char* term);
};

}  // namespace win32posix
