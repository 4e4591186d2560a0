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
  // The next call waiting in the receiver's queue; the receiver's lock guards it.
  SentCall* next = nullptr;

  // The sender, answered: the answerer is between its answer and its release,
  // a few instructions away unless it was just preempted.
  void awaitRelease() const {
    while (!released.load(std::memory_order_acquire)) std::this_thread::yield();
  }
};

// The calls waiting in a queue, first come first, linked through the calls
// themselves: putting one in writes only the queue's own fields and the call,
// which the receiver reads anyway.
class SentCalls {
 public:
  bool empty() const { return first == nullptr; }
  void push(SentCall* call) {
    call->next = nullptr;
    if (last != nullptr) {
      last->next = call;
    } else {
      first = call;
    }
    last = call;
  }
  // Null when none waits. The call's link is read before it is returned:
  // once answered, the call may be gone.
  SentCall* pop() {
    SentCall* call = first;
    if (call != nullptr) {
      first = call->next;
      if (first == nullptr) last = nullptr;
    }
    return call;
  }

 private:
  SentCall* first = nullptr;
  SentCall* last = nullptr;
};

}  // namespace win32posix
