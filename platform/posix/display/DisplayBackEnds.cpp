#include "platform/posix/display/DisplayBackEnds.h"

#include <cstring>

#include "platform/posix/display/HeadlessDisplay.h"
#include "platform/posix/display/terminal/TerminalDisplay.h"

namespace win32posix {
namespace {

std::unique_ptr<DisplayBackEnd> startHeadless(int, int) { return std::make_unique<HeadlessDisplay>(); }

const DisplayBackEndRow rows[] = {
    {"headless", startHeadless},
    {"terminal", TerminalDisplay::open},
};

}  // namespace

const DisplayBackEndRow* DisplayBackEnds::find(const char* name) {
  if (name == nullptr) return nullptr;
  for (const DisplayBackEndRow& row : rows) {
    if (std::strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

const DisplayBackEndRow& DisplayBackEnds::choose(const char* setting, bool inputIsTerminal, bool outputIsTerminal) {
  if (const DisplayBackEndRow* named = find(setting)) return *named;
  return inputIsTerminal && outputIsTerminal ? *find("terminal") : headless();
}

const DisplayBackEndRow& DisplayBackEnds::headless() { return rows[0]; }

}  // namespace win32posix
