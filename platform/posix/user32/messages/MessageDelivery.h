// How a message reaches a window procedure: directly on the window's own
// thread, or, from another thread, through the owner's queue while the sender
// waits and keeps serving what is sent to its own windows.
#pragma once

#include "platform/posix/user32/messages/MessageQueue.h"

namespace win32posix {

class MessageDelivery {
 public:
  // Calls the window's procedure on this thread; 0 when the window is gone
  // or belongs to another thread.
  static LRESULT callHere(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Runs every message that other threads have sent to this thread's windows.
  // Returns whether there was any.
  static bool serveSent(MessageQueue& queue);
};

}  // namespace win32posix
