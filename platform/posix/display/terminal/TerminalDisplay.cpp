#include "platform/posix/display/terminal/TerminalDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <string>

#include "platform/posix/display/DisplayHost.h"
#include "platform/posix/display/terminal/CellRenderer.h"
#include "platform/posix/display/terminal/CursesScreen.h"
#include "platform/posix/display/terminal/InputDecoder.h"
#include "platform/posix/display/terminal/TerminalInput.h"
#include "platform/posix/display/terminal/TerminalRestore.h"

namespace win32posix {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const milliseconds frame(1000 / 30);
// How long the terminal stays quiet after an Escape before it is the Escape key.
const milliseconds escapeWait(30);
// Without changes or input, the size is still looked at this often.
const milliseconds idleWait(100);

int waitFor(Clock::time_point until) {
  auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// What the display thread keeps between frames.
class Session {
 public:
  Session(CursesScreen& terminal, std::atomic<unsigned long long>& paintCount) : screen(terminal), painted(paintCount) {}

  // The screen takes the terminal's size at once, before the program can
  // make a window: a dialog centred on the screen is then centred on the terminal.
  void begin() {
    ScreenSnapshot before = DisplayHost::snapshot();
    originalWidth = before.screenWidth;
    originalHeight = before.screenHeight;
    measure();
  }
  void end() { DisplayHost::offerScreen(originalWidth, originalHeight); }

  void read(int input) {
    char bytes[4096];
    ssize_t count = ::read(input, bytes, sizeof bytes);
    if (count <= 0) {
      inputOpen = count < 0 && (errno == EINTR || errno == EAGAIN);
      return;
    }
    lastByte = Clock::now();
    deliver(decoder.feed(std::string(bytes, static_cast<size_t>(count))));
  }

  void flushIfQuiet() {
    if (decoder.pending() && Clock::now() - lastByte >= escapeWait) deliver(decoder.flush());
  }

  // Repaints when something changed or the terminal was resized, no sooner than a frame after the last.
  void frameDue() {
    if (Clock::now() < nextFrame) return;
    bool resized = measure();
    mayHaveChanged = false;
    bool again = scrolled;
    scrolled = false;
    if (!resized && !again && DisplayHost::generation() == seen) return;
    nextFrame = Clock::now() + frame;
    ScreenSnapshot snapshot = DisplayHost::snapshot();
    seen = snapshot.generation;
    shown = CellRenderer::render(snapshot, columns, rows, routing.firstLines());
    routing.drawn(shown);
    screen.show(shown.grid);
    painted.fetch_add(1);
  }

  // What to watch for a change of the windows: nothing while one is known
  // and waits for its frame.
  int changeSignal() const { return mayHaveChanged ? -1 : DisplayHost::changeSignal(seen); }
  void heardChange() { mayHaveChanged = true; }

  Clock::time_point wakeUp() const {
    Clock::time_point at = Clock::now() + idleWait;
    if (decoder.pending()) at = std::min(at, lastByte + escapeWait);
    if (mayHaveChanged) at = std::min(at, nextFrame);
    return at;
  }

  bool inputOpen = true;

 private:
  // A text the terminal scrolled is drawn anew at the next frame.
  void deliver(const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) {
      if (routing.deliver(event, shown)) scrolled = mayHaveChanged = true;
    }
  }

  bool measure() {
    int c = 0;
    int r = 0;
    if (!screen.measure(&c, &r) || (c == columns && r == rows)) return false;
    columns = c;
    rows = r;
    screen.resize(c, r);
    DisplayHost::offerScreen(c * CellLayout::cellWidth, r * CellLayout::cellHeight);
    return true;
  }

  CursesScreen& screen;
  std::atomic<unsigned long long>& painted;
  InputDecoder decoder;
  TerminalInput routing;
  RenderedScreen shown{CellGrid(0, 0), {}, {}};
  bool scrolled = false;
  int columns = 0;
  int rows = 0;
  unsigned long long seen = ~0ULL;
  bool mayHaveChanged = true;
  Clock::time_point lastByte = Clock::now();
  Clock::time_point nextFrame = Clock::now();
  int originalWidth = 0;
  int originalHeight = 0;
};

}  // namespace

std::unique_ptr<DisplayBackEnd> TerminalDisplay::open(int input, int output) {
  if (isatty(output) == 0) return nullptr;
  // The terminal speaks the user's character set; here, before the display
  // thread exists, as setlocale is not safe while other threads use the locale.
  std::setlocale(LC_CTYPE, "");
  auto terminal = std::make_unique<TerminalDisplay>(input, output);
  if (!terminal->start()) return nullptr;
  return terminal;
}

TerminalDisplay::TerminalDisplay(int inputFd, int outputFd) : input(inputFd), output(outputFd) {}

TerminalDisplay::~TerminalDisplay() {
  stopping.store(true);
  if (wake[1] >= 0) {
    char byte = 0;
    ssize_t written = write(wake[1], &byte, 1);
    (void)written;  // a full pipe wakes the thread as well
  }
  if (thread.joinable()) thread.join();
  for (int fd : wake) {
    if (fd >= 0) ::close(fd);
  }
}

bool TerminalDisplay::start() {
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  thread = std::thread([this] { run(); });
  std::unique_lock<std::mutex> guard(lock);
  started.wait(guard, [this] { return state != State::starting; });
  return state == State::running;
}

void TerminalDisplay::run() {
  CursesScreen screen;
  TerminalRestore::arm(output);  // before curses, so that curses leaves the signals to us
  bool opened = screen.open(input, output);
  if (opened) TerminalRestore::setResetBytes(screen.resetBytes());
  if (!opened) TerminalRestore::disarm();
  Session session(screen, painted);
  if (opened) session.begin();
  {
    std::lock_guard<std::mutex> guard(lock);  // unhurried
    state = opened ? State::running : State::failed;
  }
  started.notify_all();
  if (!opened) return;
  while (!stopping.load()) {
    pollfd fds[3] = {{wake[0], POLLIN, 0},
                     {session.inputOpen ? input : -1, POLLIN, 0},
                     {session.changeSignal(), POLLIN, 0}};
    int ready = poll(fds, 3, waitFor(session.wakeUp()));
    if (ready > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) session.read(input);
    if (ready > 0 && (fds[2].revents & POLLIN) != 0) session.heardChange();
    session.flushIfQuiet();
    session.frameDue();
  }
  session.end();
  screen.close();
  TerminalRestore::disarm();
}

}  // namespace win32posix
