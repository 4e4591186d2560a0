// The display: which back end shows the windows. Until something starts
// one, there is no screen (headless); the native program's entry point starts
// the one the environment asks for before WinMain, and test executables never
// do, so they stay headless whatever they run in.
//
// KELVANE_DISPLAY names the back end (DisplayBackEnds); without it the
// terminal is chosen, and a program that cannot be seen there does not start.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/posix/display/DisplayBackEnds.h"

namespace win32posix {

class Display {
 public:
  // Starts the back end the environment asks for; what keeps it from
  // showing the windows when it cannot (the screen then stays headless), else empty.
  static std::string start();
  // Shows the windows through the named back end on these descriptors (a
  // benchmark passes a pseudo-terminal); false, and the screen as it was,
  // when there is none of that name or it cannot start.
  static bool start(const char* name, int input, int output);
  // Gives the device back, as it was; headless afterwards. Also at exit.
  static void stop();
  static const char* current();
  static unsigned long long repaints();

 private:
  Display();
  static Display& instance();

  std::mutex lock;
  const DisplayBackEndRow* row;
  std::unique_ptr<DisplayBackEnd> backEnd;
  bool stopsAtExit = false;
};

}  // namespace win32posix
