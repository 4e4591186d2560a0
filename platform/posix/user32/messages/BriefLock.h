// A hold of a mutex that other threads hold only for a few hundred
// nanoseconds at a time (a look at a window, a call put in a queue). The
// mutex's own wait puts the caller to sleep at once and makes the holder's
// unlock wake it through the kernel, a microsecond or more on each side, so
// the hold tries the mutex for a moment first and waits only when it is
// still held after that. It is a unique_lock underneath, for a condition
// variable's wait; lock() after an unlock() takes it the same way again.
//
// Every plain lock_guard of the layer says in a word why it need not spin:
// "seldom", taken seldom or by threads that seldom meet there, so that a
// wait for it is rare; "unhurried", its taker answers nobody who waits on
// it (a post, a frame, a wake of sleepers), so that a wait delays no round
// trip between threads.
#pragma once

#include <chrono>
#include <mutex>

#include "platform/posix/user32/messages/BriefSpin.h"

namespace win32posix {

class BriefLock {
 public:
  // A few times the longest such hold.
  static constexpr std::chrono::microseconds spin{2};

  explicit BriefLock(std::mutex& mutex) : held(mutex, std::defer_lock) { lock(); }
  BriefLock(const BriefLock&) = delete;
  BriefLock& operator=(const BriefLock&) = delete;

  void lock() {
    if (held.try_lock()) return;
    if (!BriefSpin::until([&] { return held.try_lock(); }, spin)) held.lock();
  }
  void unlock() { held.unlock(); }
  // For a condition variable's wait, which gives the mutex up and takes it back plainly.
  std::unique_lock<std::mutex>& waitable() { return held; }

 private:
  std::unique_lock<std::mutex> held;
};

}  // namespace win32posix
