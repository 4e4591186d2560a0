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
  static std::shared_ptr<MessageQueue> find(DWORD threadId);
};

}  // namespace win32posix
