// The table of display back ends, by the name KELVANE_DISPLAY gives them. A
// new back end is a folder beside terminal/ and a row in this table.
#pragma once

#include <memory>
#include <string>

#include "platform/posix/display/DisplayBackEnd.h"

namespace win32posix {

struct DisplayBackEndRow {
  const char* name;
  // Starts the back end on these descriptors (the process's terminal, or a
  // benchmark's pseudo-terminal); null, with nothing changed, when it cannot.
  std::unique_ptr<DisplayBackEnd> (*start)(int input, int output);
  // What keeps it from showing the windows on these descriptors, with TERM
  // as given (null when unset); empty when nothing does.
  std::string (*lacking)(int input, int output, const char* term);
};

class DisplayBackEnds {
 public:
  // Null when no back end has that name.
  static const DisplayBackEndRow* find(const char* name);
  // The one the setting names; without one (or with a name no row has), the
  // terminal: a program started by a user is meant to be seen, and where it
  // cannot be, the terminal's row says why rather than the program running
  // unseen.
  static const DisplayBackEndRow& choose(const char* setting);
  // No screen: what runs until a back end starts, and after it stops.
  static const DisplayBackEndRow& headless();
};

}  // namespace win32posix
