// The left button going down or coming up over the screen, in screen terms:
// the window the back end drew under the pointer and the pixel it points at.
// A back end works out what it drew where; what a click means for the
// windows is InputDelivery's.
#pragma once

#include "platform/win32.h"

namespace win32posix {

struct PointerInput {
  bool pressed = false;          // went down (else came up)
  HWND window = nullptr;         // drawn under the pointer; null over nothing
  bool enabled = true;           // that window and every ancestor
  bool closeBox = false;         // over that window's close box
  POINT clientOrigin = {0, 0};   // that window's client area, screen pixels
  POINT at = {0, 0};             // screen pixels
};

}  // namespace win32posix
