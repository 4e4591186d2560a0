// Hands a back end's input to the windows, as the system's input queue would:
// keys to the focus window of the thread whose window is on top, marked as
// input so that the thread's key state (GetKeyState) follows them as it reads
// them; clicks to the window drawn under the pointer, the button's coming up
// to the window it went down on, and a click on a close box as WM_CLOSE; a
// turn of the wheel as WM_MOUSEWHEEL to the window under the pointer, as
// Windows does when it scrolls the window the pointer is over.
#pragma once

#include "platform/posix/display/InputEvent.h"
#include "platform/posix/display/PointerInput.h"

namespace win32posix {

class InputDelivery {
 public:
  // The window that keys go to now; null when no window shows.
  static HWND keyTarget();
  static void key(const InputEvent& event);
  void pointer(const PointerInput& input);
  // notches: away from the user when positive.
  static void wheel(const PointerInput& input, int notches, const InputEvent& modifiers);

 private:
  HWND pressed = nullptr;
  bool pressedCloseBox = false;
  POINT pressedOrigin = {0, 0};
};

}  // namespace win32posix
