#include "platform/posix/display/terminal/TerminalAbility.h"

#include <unistd.h>

// term.h defines a macro for every capability name: it comes last, and this
// file names nothing else.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace win32posix {
namespace {

bool has(const char* capability) {
  char* value = tigetstr(capability);
  return value != nullptr && value != reinterpret_cast<char*>(-1) && *value != '\0';
}

// Reads the terminal's description without taking the terminal: nothing is
// written to it, and the description is let go again.
std::string describedLack(int output, const char* term) {
  int found = 0;
  TERMINAL* before = cur_term;
  if (setupterm(term, output, &found) != OK) {
    if (found == 1) return "TERM=" + std::string(term) + " is a hard-copy terminal";
    if (found == 0) return "TERM=" + std::string(term) + " is a terminal type this system does not know";
    return "no terminal database was found for TERM=" + std::string(term);
  }
  bool able = has("cup") && has("clear");
  TERMINAL* read = set_curterm(before);
  del_curterm(read);
  if (!able) return "TERM=" + std::string(term) + " cannot position the cursor or clear the screen";
  return std::string();
}

}  // namespace

std::string TerminalAbility::lacking(int input, int output, const char* term) {
  if (isatty(input) == 0) return "standard input is not a terminal";
  if (isatty(output) == 0) return "standard output is not a terminal";
  if (term == nullptr || *term == '\0') return "TERM is not set";
  return describedLack(output, term);
}

}  // namespace win32posix
