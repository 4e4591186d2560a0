// Where the display hears that the windows may have changed. Every change to
// a window is made under the window table's lock, so the table reports each
// hold of it as it ends; the display's own holds, which only copy or look,
// are not reported. Holds that change nothing are counted too: DisplayHost
// turns the count into a generation of real changes by comparing copies.
#pragma once

#include <chrono>

namespace win32posix {

class ScreenChanges {
 public:
  // The window table, as a hold of its lock ends.
  static void noteHold();
  // How many holds have been reported.
  static unsigned long long holds();
  // The count once it differs from `seen`, or at `until` whatever it is.
  static unsigned long long waitPast(unsigned long long seen, std::chrono::steady_clock::time_point until);
  // A descriptor that is readable once the count has moved past `seen`, for
  // a thread that also waits for other descriptors (poll). It stays readable
  // until the next call, which empties it; one watcher at a time.
  static int signalPast(unsigned long long seen);

  // While one lives, this thread's holds of the table only read: they change
  // nothing, and reporting them would make the display's own copy look like a change.
  class Reading {
   public:
    Reading();
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
  };
};

}  // namespace win32posix
