// A message sent to a window of another thread: it waits in the receiver's
// queue, runs on the receiver's thread, and the answer goes back through the
// sender's queue, whose lock guards `result` and `answered`.
//
// The call lives on the sender's stack: the sender waits until it is
// answered, so queues hold it by plain pointer and no send allocates. The
// sender's queue is held by plain pointer too: it lives as long as the
// sender's thread, which stays in SendMessageA until the answerer is done
// with both, which it says last, through `released`. (A reference count
// instead would move a cache line between the two threads' processors twice
// a message.)
#pragma once

#include <atomic>
#include <thread>

#include "platform/win32.h"

namespace win32posix {

class MessageQueue;

struct SentCall {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  MessageQueue* sender = nullptr;
  LRESULT result = 0;
  bool answered = false;
  // Set once the answerer touches neither the call nor the sender's queue any more.
  std::atomic<bool> released{false};

  // The sender, answered: the answerer is between its answer and its release,
  // a few instructions away unless it was just preempted.
  void awaitRelease() const {
    while (!released.load(std::memory_order_acquire)) std::this_thread::yield();
  }
};

}  // namespace win32posix
