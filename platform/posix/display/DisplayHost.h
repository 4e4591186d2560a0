// What a display back end is given, and where it says how big its screen is:
// the neutral side of the contract in DisplayBackEnd.h.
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
  // The screen the back end offers, in pixels: the desktop takes its size and
  // the top-level windows hear of it; nothing happens when it has that size already.
  static void offerScreen(int width, int height);
};

}  // namespace win32posix
