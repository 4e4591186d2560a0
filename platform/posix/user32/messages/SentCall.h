// A message sent to a window of another thread: it waits in the receiver's
// queue, runs on the receiver's thread, and the answer goes back through the
// sender's queue, whose lock guards `result` and `answered`.
//
// The call lives on the sender's stack: the sender waits until it is
// answered, so queues hold it by plain pointer and no send allocates. Once
// `answered` is set the sender may return at any moment, so whoever answers
// touches neither the call nor (without a reference of its own) the sender's
// queue after that.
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
