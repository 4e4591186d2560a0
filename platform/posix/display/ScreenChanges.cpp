#include "platform/posix/display/ScreenChanges.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace win32posix {
namespace {

struct Changes {
  std::atomic<unsigned long long> generation{0};
  // Only a hold that finds someone waiting pays for the lock and the wake-up.
  std::atomic<int> waiters{0};
  std::mutex lock;
  std::condition_variable moved;
};

Changes& changes() {
  static Changes* shared = new Changes;  // never destroyed: threads may end after static teardown
  return *shared;
}

thread_local int readingDepth = 0;

}  // namespace

void ScreenChanges::noteHold() {
  if (readingDepth > 0) return;
  Changes& c = changes();
  c.generation.fetch_add(1);
  if (c.waiters.load() == 0) return;
  // Under the waiters' lock, so that one between its check and its sleep still hears it.
  std::lock_guard<std::mutex> guard(c.lock);
  c.moved.notify_all();
}

unsigned long long ScreenChanges::generation() { return changes().generation.load(); }

unsigned long long ScreenChanges::waitPast(unsigned long long seen, std::chrono::steady_clock::time_point until) {
  Changes& c = changes();
  std::unique_lock<std::mutex> guard(c.lock);
  c.waiters.fetch_add(1);
  c.moved.wait_until(guard, until, [&] { return c.generation.load() != seen; });
  c.waiters.fetch_sub(1);
  return c.generation.load();
}

ScreenChanges::Reading::Reading() { ++readingDepth; }

ScreenChanges::Reading::~Reading() { --readingDepth; }

}  // namespace win32posix
