/*
 * Gives a thread its message queue on first use and lets others find it by thread id. A
 * thread-local owner makes the queue and enters it in a locked, process-wide table; at thread end
 * it closes the queue, then removes the entry.
 */
#include "platform/posix/user32/messages/ThreadQueues.h"

#include <mutex>
#include <unordered_map>

#include "platform/posix/user32/windows/WindowDestruction.h"

namespace win32posix {
namespace {

struct Registry {
  std::mutex lock;
  std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> queues;
};

Registry& registry() {
  static Registry* instance = new Registry;  // never destroyed: threads may end after static teardown
  return *instance;
}

// Lives in thread-local storage, so its destructor runs as the thread ends.
class QueueOwner {
 public:
  QueueOwner() : queue(std::make_shared<MessageQueue>(GetCurrentThreadId())) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);  // seldom
    r.queues[queue->threadId()] = queue;
  }

  ~QueueOwner() {
    WindowDestruction::discardThreadWindows(queue->threadId());
    // Whoever still holds the queue from an earlier find() now gets false from post() and
    // deliver(). The table's lock is not yet held while close() answers waiting senders.
    queue->close();
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);  // seldom
    r.queues.erase(queue->threadId());
  }

  QueueOwner(const QueueOwner&) = delete;
  QueueOwner& operator=(const QueueOwner&) = delete;

  const std::shared_ptr<MessageQueue> queue;
};

QueueOwner& owner() {
  thread_local QueueOwner mine;
  return mine;
}

}  // namespace

std::shared_ptr<MessageQueue> ThreadQueues::current() { return owner().queue; }

// Counts no reference, so the result must not outlive the calling thread.
MessageQueue& ThreadQueues::own() { return *owner().queue; }

// Null until the thread first uses its queue, and again after it ends.
std::shared_ptr<MessageQueue> ThreadQueues::find(DWORD threadId) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);  // seldom
  auto it = r.queues.find(threadId);
  return it == r.queues.end() ? nullptr : it->second;
}

}  // namespace win32posix
