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
  // The screen's change generation (ScreenChanges) the copy shows.
  unsigned long long generation = 0;

  static ScreenSnapshot take();
};

}  // namespace win32posix
