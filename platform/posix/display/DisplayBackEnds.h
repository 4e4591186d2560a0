// The table of display back ends, by the name KELVANE_DISPLAY gives them. A
// new back end is a folder beside terminal/ and a row in this table.
#pragma once

#include <memory>

#include "platform/posix/display/DisplayBackEnd.h"

namespace win32posix {

struct DisplayBackEndRow {
  const char* name;
  // Starts the back end on these descriptors (the process's terminal, or a
  // benchmark's pseudo-terminal); null, with nothing changed, when it cannot.
  std::unique_ptr<DisplayBackEnd> (*start)(int input, int output);
};

class DisplayBackEnds {
 public:
  // Null when no back end has that name.
  static const DisplayBackEndRow* find(const char* name);
  // The one the setting names; without one, the terminal when standard input
  // and standard output are both terminals, else none to show.
  static const DisplayBackEndRow& choose(const char* setting, bool inputIsTerminal, bool outputIsTerminal);
  // No screen: what runs until a back end starts, and after it stops.
  static const DisplayBackEndRow& headless();
};

}  // namespace win32posix
