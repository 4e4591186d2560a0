// What a display back end is given, and where it says how big its screen is:
// the neutral side of the contract in DisplayBackEnd.h.
//
// The generation counts changes of what the screen shows. The window table
// counts every hold of its lock that may have changed a window
// (WindowTableChanges); the host copies the windows when that count moved and
// moves the generation only when the copy differs from the last one it made,
// never for a hold that changed nothing a back end draws. Its own copies
// only read (WindowTableChanges::Reading), so they move neither.
#pragma once

#include <chrono>

#include "platform/posix/display/ScreenSnapshot.h"

namespace win32posix {

class DisplayHost {
 public:
  // The windows as they are now, with the generation they show.
  static ScreenSnapshot snapshot();
  static unsigned long long generation();
  // The generation once it differs from `seen`, or at `until` whatever it is.
  static unsigned long long waitForChange(unsigned long long seen, std::chrono::steady_clock::time_point until);
  // For a back end that waits in poll: a descriptor that turns readable when
  // the windows may have changed since the generation `seen`; generation()
  // then says whether they did. One back end at a time.
  static int changeSignal(unsigned long long seen);
  // The screen the back end offers, in pixels: the desktop takes its size and
  // the top-level windows hear of it; nothing happens when it has that size already.
  static void offerScreen(int width, int height);
};

}  // namespace win32posix
