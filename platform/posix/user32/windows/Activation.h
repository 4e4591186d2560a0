// The active window and the focus of a thread, moved with the messages
// Windows sends: WM_NCACTIVATE and WM_ACTIVATE to the window losing and the
// window gaining activation, WM_ACTIVATEAPP when the thread gains its first
// or loses its last active window, WM_KILLFOCUS and WM_SETFOCUS for the focus.
#pragma once

#include "platform/win32.h"

namespace win32posix {

class Activation {
 public:
  // Makes a top-level window of this thread active (null: none); returns the previous one.
  static HWND activate(HWND window);
  static HWND setFocus(HWND window);
  // The window is going away or being hidden: activation passes to its owner
  // when the owner can take it, else to the topmost other visible and enabled
  // top-level window of the thread, else to nobody.
  static void passOn(HWND leaving);
  // The top-level window that a window belongs to.
  static HWND topLevelOf(HWND window);
  // Whether the focus is the window or one of its descendants.
  static bool focusWithin(HWND window);
};

}  // namespace win32posix
