// The screen's change generation: it moves on each time the windows may have
// changed, so that a back end redraws only then. Every change to a window is
// made under the window table's lock, so the table reports each hold of it as
// it ends; the display's own holds, which only copy or look, are not reported.
// A back end either compares the generation at its own pace or waits for it to
// move.
#pragma once

#include <chrono>

namespace win32posix {

class ScreenChanges {
 public:
  // The window table, as a hold of its lock ends.
  static void noteHold();
  static unsigned long long generation();
  // The generation once it differs from `seen`, or at `until` whatever it is.
  static unsigned long long waitPast(unsigned long long seen, std::chrono::steady_clock::time_point until);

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
