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

  // CreateWindowExA with exactly these arguments; the new handle, or none on
  // failure, lands in `handle`.
  bool createHandle(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID creationParameter) {
    handle = CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, menuOrId, instance,
                             creationParameter);
    return handle != nullptr;
  }

  // The window's text (a dialog's caption); true when WM_SETTEXT reported success.
  bool setText(const char* text) const {
    return SendMessageA(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
  }
};
