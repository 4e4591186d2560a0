#include "platform/posix/display/Display.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/posix/display/HeadlessDisplay.h"
#include "platform/posix/display/TerminalDisplay.h"

namespace win32posix {

Display::Display() : backEnd(std::make_unique<HeadlessDisplay>()) {}

Display& Display::instance() {
  static Display* display = new Display;  // never destroyed: the exit handler may use it after static teardown
  return *display;
}

bool Display::wantsTerminal(const char* setting, bool inputIsTerminal, bool outputIsTerminal) {
  if (setting != nullptr && std::strcmp(setting, "terminal") == 0) return true;
  if (setting != nullptr && std::strcmp(setting, "headless") == 0) return false;
  return inputIsTerminal && outputIsTerminal;
}

void Display::start() {
  if (wantsTerminal(std::getenv("KELVANE_DISPLAY"), isatty(STDIN_FILENO) != 0, isatty(STDOUT_FILENO) != 0)) {
    startTerminal(STDIN_FILENO, STDOUT_FILENO);
  }
}

bool Display::startTerminal(int input, int output) {
  Display& display = instance();
  std::lock_guard<std::mutex> guard(display.lock);
  if (std::strcmp(display.backEnd->name(), "terminal") == 0) return true;
  if (isatty(output) == 0) return false;
  // The terminal speaks the user's character set; here, before the display
  // thread exists, as setlocale is not safe while other threads use the locale.
  std::setlocale(LC_CTYPE, "");
  auto terminal = std::make_unique<TerminalDisplay>(input, output);
  if (!terminal->start()) return false;
  display.backEnd = std::move(terminal);
  if (!display.stopsAtExit) {
    display.stopsAtExit = true;
    std::atexit([] { stop(); });
  }
  return true;
}

void Display::stop() {
  Display& display = instance();
  std::unique_ptr<DisplayBackEnd> previous;
  {
    std::lock_guard<std::mutex> guard(display.lock);
    previous = std::move(display.backEnd);
    display.backEnd = std::make_unique<HeadlessDisplay>();
  }
  previous.reset();  // outside the lock: a terminal's thread ends here
}

const char* Display::current() {
  Display& display = instance();
  std::lock_guard<std::mutex> guard(display.lock);
  return display.backEnd->name();
}

unsigned long long Display::repaints() {
  Display& display = instance();
  std::lock_guard<std::mutex> guard(display.lock);
  return display.backEnd->repaints();
}

}  // namespace win32posix
