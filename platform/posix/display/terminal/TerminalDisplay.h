// The windows in a terminal. One thread of its own does everything with the
// terminal: it reads the keys and clicks and hands them to the windows; it
// sleeps until input or the display's change signal wakes it, and repaints
// when the change generation has moved, at most once a frame (30 a second),
// from a snapshot of the windows; no window procedure ever runs for the
// display. A change of the terminal's size makes it the new screen size and
// redraws.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/posix/display/DisplayBackEnd.h"

namespace win32posix {

class TerminalDisplay : public DisplayBackEnd {
 public:
  TerminalDisplay(int input, int output);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  // Its row in DisplayBackEnds: takes over the terminal of these descriptors;
  // null, with nothing changed, when the output is no terminal or it cannot.
  static std::unique_ptr<DisplayBackEnd> open(int input, int output);
  // Takes over the terminal; false, with nothing changed, when it cannot.
  bool start();
  unsigned long long repaints() const override { return painted.load(); }

 private:
  enum class State { starting, running, failed };
  void run();

  const int input;
  const int output;
  int wake[2] = {-1, -1};
  std::thread thread;
  std::mutex lock;
  std::condition_variable started;
  State state = State::starting;
  std::atomic<bool> stopping{false};
  std::atomic<unsigned long long> painted{0};
};

}  // namespace win32posix
