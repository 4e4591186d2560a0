// Waiting a few microseconds without sleeping. Two threads that answer each
// other (a sender and the owner of the window it sends to) reply within
// microseconds, while waking a thread that went to sleep on a condition
// variable costs a futex call and a trip through the scheduler, about ten
// times as long. So a waiter watches for its news for a moment first, and
// sleeps only when nothing came. On a single processor the other thread
// cannot run while this one spins, so there it sleeps at once. (A lock that
// is held only briefly is taken the same way: BriefLock.)
#pragma once

#include <chrono>
#include <thread>

namespace win32posix {

class BriefSpin {
 public:
  // A sender waiting for its answer: the receiver is awake and handling the
  // message, and replies within microseconds unless it had gone to sleep,
  // whose wake-up this covers too.
  static constexpr std::chrono::microseconds forAnswer{50};
  // A thread waiting for its next message: a sender that sends several in a
  // row sends the next one a turnaround after the last answer, a microsecond
  // or two, but one that sends after some work of its own may be
  // milliseconds away, so the spin covers the turnaround and little more. A
  // longer wait is for the thread's ArrivalPace, which wakes it in time when
  // the sender keeps a pace.
  static constexpr std::chrono::microseconds forNextMessage{4};

  // Whether `arrived()` became true within the budget.
  template <typename Arrived>
  static bool until(Arrived arrived, std::chrono::microseconds budget) {
    if (!worthwhile()) return arrived();
    auto deadline = std::chrono::steady_clock::now() + budget;
    for (;;) {
      for (int i = 0; i < checksPerClockRead; ++i) {
        if (arrived()) return true;
        pause();
      }
      if (std::chrono::steady_clock::now() >= deadline) return arrived();
    }
  }

 private:
  static constexpr int checksPerClockRead = 16;

  static bool worthwhile() {
    static const bool manyProcessors = std::thread::hardware_concurrency() > 1;
    return manyProcessors;
  }

  // Tells the processor this is a spin loop, which frees the core's shared
  // resources for its sibling and avoids a pipeline flush when the wait ends.
  static void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
  }
};

}  // namespace win32posix
