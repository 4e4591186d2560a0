#include "platform/posix/user32/windows/WindowTableChanges.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace win32posix {
namespace {

struct Changes {
  std::atomic<unsigned long long> holds{0};
  // Only a hold that finds someone waiting pays for the lock and the wake-up.
  std::atomic<int> waiters{0};
  std::mutex lock;
  std::condition_variable moved;
  // The watcher's descriptor, and whether the next hold is to make it readable.
  int signal = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  std::atomic<bool> armed{false};
};

Changes& changes() {
  static Changes* shared = new Changes;  // never destroyed: threads may end after static teardown
  return *shared;
}

thread_local int readingDepth = 0;

void raise(const Changes& c) {
  std::uint64_t one = 1;
  ssize_t written = write(c.signal, &one, sizeof one);
  (void)written;  // only a full counter refuses, and that is readable already
}

}  // namespace

void WindowTableChanges::noteHold() {
  if (readingDepth > 0) return;
  Changes& c = changes();
  c.holds.fetch_add(1);
  if (c.armed.load() && c.armed.exchange(false)) raise(c);
  if (c.waiters.load() == 0) return;
  // Under the waiters' lock, so that one between its check and its sleep still hears it.
  std::lock_guard<std::mutex> guard(c.lock);  // unhurried
  c.moved.notify_all();
}

unsigned long long WindowTableChanges::count() { return changes().holds.load(); }

unsigned long long WindowTableChanges::waitPast(unsigned long long seen, std::chrono::steady_clock::time_point until) {
  Changes& c = changes();
  std::unique_lock<std::mutex> guard(c.lock);
  c.waiters.fetch_add(1);
  c.moved.wait_until(guard, until, [&] { return c.holds.load() != seen; });
  c.waiters.fetch_sub(1);
  return c.holds.load();
}

int WindowTableChanges::signalPast(unsigned long long seen) {
  Changes& c = changes();
  std::uint64_t drained = 0;
  ssize_t read = ::read(c.signal, &drained, sizeof drained);
  (void)read;  // empty already
  // Armed before the count is looked at: a hold in between either sees the
  // flag and raises, or is seen here.
  c.armed.store(true);
  if (c.holds.load() != seen && c.armed.exchange(false)) raise(c);
  return c.signal;
}

WindowTableChanges::Reading::Reading() { ++readingDepth; }

WindowTableChanges::Reading::~Reading() { --readingDepth; }

}  // namespace win32posix
