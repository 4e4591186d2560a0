// The window handle of a window object, apart from everything virtual, so that
// operations needing only the handle can take any window object.
#pragma once

#include <cstdint>

#include "platform/win32.h"

class WindowHandle {
 public:
  // None until the object is bound to a window.
  HWND handle = nullptr;

  // Handles are ordered and compared as unsigned 32-bit numbers on every build:
  // a window handle carries 32 significant bits even where HWND is wider.
  static uint32_t number(HWND window) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
  }
};
