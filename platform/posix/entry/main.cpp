// The native program starts here and hands over to WinMain with the
// arguments a Windows program's runtime would give it.
#include <cstdio>
#include <string>

#include "platform/posix/display/Display.h"
#include "platform/win32.h"

namespace {

// The command-line text after the program's name and the blanks that follow
// it: a quoted name ends at its closing quote, a plain one at a blank or tab.
LPSTR afterProgramName(LPSTR line) {
  char* p = line;
  if (*p == '"') {
    ++p;
    while (*p != '\0' && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// What a program that cannot show its dialogs gives back: it never started,
// so none of a job's promises about its own status apply.
constexpr int noScreen = 2;

}  // namespace

int main() {
  // Only the program shows a screen; test executables have their own main and stay headless.
  std::string lack = win32posix::Display::start();
  if (!lack.empty()) {
    std::fprintf(stderr, "kelvane: cannot show its dialogs: %s (KELVANE_DISPLAY=headless runs it without a screen)\n",
                 lack.c_str());
    return noScreen;
  }
  return WinMain(GetModuleHandleA(nullptr), nullptr, afterProgramName(GetCommandLineA()), SW_SHOWDEFAULT);
}
