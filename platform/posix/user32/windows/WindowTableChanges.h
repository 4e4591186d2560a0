// How often the window table may have changed. Every change to a window is
// made under the table's lock, so the table counts each hold of it as the
// hold ends, and a thread can wait for the count to move. A hold that
// changed nothing is counted too: a moved count says only that some window
// may differ, and whoever needs to know compares what it sees. Holds made
// inside a Reading scope are not counted.
#pragma once

#include <chrono>

namespace win32posix {

class WindowTableChanges {
 public:
  // The window table, as a hold of its lock ends.
  static void noteHold();
  // How many holds have been counted.
  static unsigned long long count();
  // The count once it differs from `seen`, or at `until` whatever it is.
  static unsigned long long waitPast(unsigned long long seen, std::chrono::steady_clock::time_point until);
  // A descriptor that is readable once the count has moved past `seen`, for
  // a thread that also waits for other descriptors (poll). It stays readable
  // until the next call, which empties it; one watcher at a time.
  static int signalPast(unsigned long long seen);

  // While one lives, this thread's holds of the table only look: they change
  // nothing, and counting them would tell a thread that copies the windows
  // whenever the count moves that its own copy was a change.
  class Reading {
   public:
    Reading();
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
  };
};

}  // namespace win32posix
