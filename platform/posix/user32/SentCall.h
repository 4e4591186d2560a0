// A message sent to a window of another thread: it waits in the receiver's
// queue, runs on the receiver's thread, and the answer goes back through the
// sender's queue, whose lock guards `result` and `answered`.
#pragma once

#include <memory>

#include "platform/win32.h"

namespace win32posix {

class MessageQueue;

struct SentCall {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::shared_ptr<MessageQueue> sender;
  LRESULT result = 0;
  bool answered = false;
};

}  // namespace win32posix
