// The display: which back end shows the windows. Until something starts
// one, there is no screen (headless); the native program's entry point starts
// the one the environment asks for before WinMain, and test executables never
// do, so they stay headless whatever they run in.
//
// KELVANE_DISPLAY=terminal or =headless chooses; without it the terminal is
// chosen when standard input and standard output are both terminals.
#pragma once

#include <memory>
#include <mutex>

#include "platform/posix/display/DisplayBackEnd.h"

namespace win32posix {

class Display {
 public:
  static bool wantsTerminal(const char* setting, bool inputIsTerminal, bool outputIsTerminal);
  // Starts the back end the environment asks for.
  static void start();
  // Shows the windows on the terminal of these descriptors (a benchmark
  // passes a pseudo-terminal); false, and headless still, when it cannot.
  static bool startTerminal(int input, int output);
  // Gives the terminal back, as it was; headless afterwards. Also at exit.
  static void stop();
  static const char* current();
  static unsigned long long repaints();

 private:
  Display();
  static Display& instance();

  std::mutex lock;
  std::unique_ptr<DisplayBackEnd> backEnd;
  bool stopsAtExit = false;
};

}  // namespace win32posix
