// How long a thread's waits for a message sent from another thread last, when
// they last longer than a brief spin. A thread that serves a steady sender
// (one that sends once after each of a run of like tasks, every 100 µs say)
// sees nearly the same wait again and again; instead of sleeping until the
// sender wakes it, which puts the whole wake-up on the sender's path, it can
// set its own alarm a little before the message is due and be watching when
// it comes. Waits that vary, or that last long (a user thinking), teach
// nothing and wake no one early.
#pragma once

#include <chrono>

namespace win32posix {

class ArrivalPace {
 public:
  using Clock = std::chrono::steady_clock;

  // The moment to be awake for a message awaited since `start`; false when
  // no pace is known.
  bool alarm(Clock::time_point start, Clock::time_point* at) const {
    if (!known) return false;
    *at = start + typical - lead;
    return true;
  }

  // A wait since `start` that the spin did not cover ended with a message
  // sent at `end`. A stray wait leaves the pace as it was; several in a row
  // are a new pace.
  void learn(Clock::time_point start, Clock::time_point end) {
    // A message may come between the spin's end and the wait's start.
    auto lasted = end > start ? end - start : Clock::duration::zero();
    if (lasted > longest) {
      known = false;
      return;
    }
    auto apart = lasted > typical ? lasted - typical : typical - lasted;
    if (known && apart <= watch) {
      typical = (typical * 3 + lasted) / 4;
      strays = 0;
    } else if (!known || ++strays >= straysForNewPace) {
      typical = lasted;
      known = true;
      strays = 0;
    }
  }

  // How long the thread watches after its alarm before it sleeps as usual:
  // about what the pace may stray.
  static constexpr std::chrono::microseconds watch{30};

  // Timers of the calling thread fire when asked, not up to the default 50 µs
  // later, which would make every alarm too late; once per thread.
  static void keepTimersPrecise();

 private:
  // Awake this long before the message is due: a timer's own wake-up is late by about that.
  static constexpr std::chrono::microseconds lead{15};
  // Longer waits are not a sender's pace: nothing is learned from them.
  static constexpr std::chrono::milliseconds longest{2};
  // So many stray waits in a row replace the pace.
  static constexpr int straysForNewPace = 3;

  Clock::duration typical{0};
  bool known = false;
  int strays = 0;
};

}  // namespace win32posix
