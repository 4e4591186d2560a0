// Waiting a few microseconds without sleeping. Two threads that answer each
// other (a sender and the owner of the window it sends to) reply within
// microseconds, while waking a thread that went to sleep on a condition
// variable costs a futex call and a trip through the scheduler, about ten
// times as long. So a waiter watches for its news for a moment first, and
// sleeps only when nothing came. On a single processor the other thread
// cannot run while this one spins, so there it sleeps at once.
#pragma once

#include <chrono>
#include <mutex>
#include <thread>

namespace win32posix {

class BriefSpin {
 public:
  // A sender waiting for its answer: the receiver is awake and handling the
  // message, and replies within microseconds unless it had gone to sleep,
  // whose wake-up this covers too.
  static constexpr std::chrono::microseconds forAnswer{50};
  // A thread waiting for its next message: the next one often follows at
  // once (a job's captions and paths come a sender's turnaround apart, a
  // microsecond or two), but may be a whole file copy away, so the spin
  // covers the turnaround and little more; a longer wait is for the
  // thread's ArrivalPace, which wakes it in time when the sender keeps a pace.
  static constexpr std::chrono::microseconds forNextMessage{4};

  // A lock another thread holds is held for a few hundred nanoseconds (a
  // look at a window, a message put in a queue), while the mutex's own wait
  // puts the caller to sleep at once and makes the holder's unlock wake it
  // through the kernel: a microsecond or more on each side.
  static constexpr std::chrono::microseconds forLock{2};

  // Takes a mutex (or a unique_lock's), trying it for a moment before waiting for it.
  template <typename Lockable>
  static void acquire(Lockable& lockable) {
    if (lockable.try_lock()) return;
    if (!until([&] { return lockable.try_lock(); }, forLock)) lockable.lock();
  }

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
