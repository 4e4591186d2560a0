// Every visible top-level window with its visible descendants, copied out of
// the window table in one hold of its lock; no window procedure is called.
#pragma once

#include <vector>

#include "platform/posix/display/WindowView.h"

namespace win32posix {

struct ScreenSnapshot {
  // Bottom first, so drawing in order leaves the top window on top; the
  // WS_EX_TOPMOST windows come after all the others.
  std::vector<WindowView> windows;
  int screenWidth = 0;
  int screenHeight = 0;
  // The change generation the copy shows (DisplayHost's; 0 straight from take()).
  unsigned long long generation = 0;

  static ScreenSnapshot take();
};

// Whether two copies draw the same: the same windows with the same views and
// the same screen size, whatever their generations.
bool sameScreen(const ScreenSnapshot& a, const ScreenSnapshot& b);

}  // namespace win32posix
