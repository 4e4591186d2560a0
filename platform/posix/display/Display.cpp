/*
 * Holds one back end for the whole process, together with its table row, and replaces both under
 * one mutex. The start without arguments picks a row from the environment, asks it what is
 * lacking, and only then passes the standard descriptors to the start that does the swap. Both
 * that start and stop move the old back end out under the lock and destroy it after release. The
 * queries take the same lock, so they see row and back end in step.
 */
#include "platform/posix/display/Display.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace win32posix {

// Relies on row being declared before backEnd, because the second initializer calls through the
// first.
Display::Display() : row(&DisplayBackEnds::headless()), backEnd(row->start(-1, -1)) {}

Display& Display::instance() {
  static Display* display = new Display;  // never destroyed: the exit handler may use it after static teardown
  return *display;
}

std::string Display::start() {
  const DisplayBackEndRow& chosen = DisplayBackEnds::choose(std::getenv("KELVANE_DISPLAY"));
  if (&chosen == &DisplayBackEnds::headless()) return std::string();
  std::string lack = chosen.lacking(STDIN_FILENO, STDOUT_FILENO, std::getenv("TERM"));
  if (!lack.empty()) return lack;
  if (!start(chosen.name, STDIN_FILENO, STDOUT_FILENO)) return "the terminal could not be opened";
  return std::string();
}

bool Display::start(const char* name, int input, int output) {
  const DisplayBackEndRow* wanted = DisplayBackEnds::find(name);
  if (wanted == nullptr) return false;
  Display& display = instance();
  std::unique_ptr<DisplayBackEnd> previous;
  {
    std::lock_guard<std::mutex> guard(display.lock);  // seldom
    // Asking for the back end that already runs succeeds without a restart, and the descriptors
    // passed are ignored.
    if (display.row == wanted) return true;
    std::unique_ptr<DisplayBackEnd> started = wanted->start(input, output);
    if (started == nullptr) return false;
    previous = std::move(display.backEnd);
    display.backEnd = std::move(started);
    display.row = wanted;
    if (!display.stopsAtExit) {
      display.stopsAtExit = true;
      std::atexit([] { stop(); });
    }
  }
  previous.reset();  // outside the lock: a back end's thread ends here
  return true;
}

void Display::stop() {
  Display& display = instance();
  std::unique_ptr<DisplayBackEnd> previous;
  {
    std::lock_guard<std::mutex> guard(display.lock);  // seldom
    previous = std::move(display.backEnd);
    display.row = &DisplayBackEnds::headless();
    display.backEnd = display.row->start(-1, -1);
  }
  previous.reset();  // outside the lock: a back end's thread ends here
}

const char* Display::current() {
  Display& display = instance();
  std::lock_guard<std::mutex> guard(display.lock);  // seldom
  return display.row->name;
}

unsigned long long Display::repaints() {
  Display& display = instance();
  std::lock_guard<std::mutex> guard(display.lock);  // seldom
  return display.backEnd->repaints();
}

}  // namespace win32posix
