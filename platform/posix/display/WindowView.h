// A copy of what a display back end draws of one window, taken under the
// window table's lock so that drawing never holds it.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

namespace win32posix {

struct WindowView {
  enum class Kind { frame, button, text, edit, listBox, progress, other };

  HWND handle = nullptr;
  Kind kind = Kind::other;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect = {0, 0, 0, 0};       // screen pixels
  POINT clientOrigin = {0, 0};    // screen pixels
  std::string text;
  bool enabled = true;  // itself and every ancestor
  bool focused = false;
  std::vector<WindowView> children;  // bottom of the z-order first: drawn in order

  // The kind's own state; only the fields of `kind` mean anything.
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  WORD systemIcon = 0;
  size_t caret = 0;
  size_t anchor = 0;
  size_t firstVisible = 0;
  std::vector<std::string> items;
  int selection = -1;
  int caretIndex = 0;
  int topIndex = 0;
  int low = 0;
  int high = 100;
  int position = 0;

  // Top-level windows only.
  bool active = false;
};

// Every field above, children included: a new field belongs here too, or a
// change of it alone would not reach the screen.
inline bool operator==(const WindowView& a, const WindowView& b) {
  auto sameRect = [](const RECT& x, const RECT& y) {
    return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
  };
  return a.handle == b.handle && a.kind == b.kind && a.style == b.style && a.exStyle == b.exStyle &&
         sameRect(a.rect, b.rect) && a.clientOrigin.x == b.clientOrigin.x && a.clientOrigin.y == b.clientOrigin.y &&
         a.text == b.text && a.enabled == b.enabled && a.focused == b.focused && a.children == b.children &&
         a.check == b.check && a.pushed == b.pushed && a.systemIcon == b.systemIcon && a.caret == b.caret &&
         a.anchor == b.anchor && a.firstVisible == b.firstVisible && a.items == b.items &&
         a.selection == b.selection && a.caretIndex == b.caretIndex && a.topIndex == b.topIndex && a.low == b.low &&
         a.high == b.high && a.position == b.position && a.active == b.active;
}

}  // namespace win32posix
