/*
 * Looks up display back ends by name in a fixed table of function pointers, so callers can start
 * or question one without knowing its class.
 */
#include "platform/posix/display/DisplayBackEnds.h"

#include <cstring>

#include "platform/posix/display/HeadlessDisplay.h"
#include "platform/posix/display/terminal/TerminalAbility.h"
#include "platform/posix/display/terminal/TerminalDisplay.h"

namespace win32posix {
namespace {

std::unique_ptr<DisplayBackEnd> startHeadless(int, int) { return std::make_unique<HeadlessDisplay>(); }
std::string headlessLacks(int, int, const char*) { return std::string(); }

// The headless row must stay first, because headless() takes it by index, and a row named
// "terminal" must exist, because choose() dereferences that lookup unchecked.
const DisplayBackEndRow rows[] = {
    {"headless", startHeadless, headlessLacks},
    {"terminal", TerminalDisplay::open, TerminalAbility::lacking},
};

}  // namespace

const DisplayBackEndRow* DisplayBackEnds::find(const char* name) {
  if (name == nullptr) return nullptr;
  for (const DisplayBackEndRow& row : rows) {
    if (std::strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

const DisplayBackEndRow& DisplayBackEnds::choose(const char* setting) {
  if (const DisplayBackEndRow* named = find(setting)) return *named;
  return *find("terminal");
}

const DisplayBackEndRow& DisplayBackEnds::headless() { return rows[0]; }

}  // namespace win32posix
