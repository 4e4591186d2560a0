// Gives the terminal back however the process ends: the display's own stop
// does it in order, and a signal that ends the process (interrupt, hang-up,
// termination, or a crash) first restores the terminal's settings and undoes
// what the display turned on, then goes on as it would have without us.
// The handler only writes bytes and sets the terminal's attributes, which is
// safe in a signal handler; curses itself is left alone there.
#pragma once

#include <string>

namespace win32posix {

class TerminalRestore {
 public:
  // Remembers the terminal's settings now; from here on a signal restores them.
  static void arm(int output);
  // The bytes that undo the display's screen modes, once it knows them.
  static void setResetBytes(const std::string& bytes);
  // The display has given the terminal back itself: the handlers go.
  static void disarm();
};

}  // namespace win32posix
