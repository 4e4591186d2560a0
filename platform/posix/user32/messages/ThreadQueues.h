// The queues of all threads, by thread identifier. A thread's queue is made
// the first time the thread needs one and ends with the thread: its windows
// are destroyed then (without messages, as Wine does) and its queue is freed.
#pragma once

#include <memory>

#include "platform/posix/user32/messages/MessageQueue.h"

namespace win32posix {

class ThreadQueues {
 public:
  static std::shared_ptr<MessageQueue> current();
  // The calling thread's queue, for the calling thread's own use: it lives as
  // long as the thread, so no reference is counted. The message loop and
  // SendMessageA use it, since a count that another thread also moves would
  // cost a trip of its cache line between processors on every message.
  static MessageQueue& own();
  static std::shared_ptr<MessageQueue> find(DWORD threadId);
};

}  // namespace win32posix
