#include "platform/posix/display/DisplayHost.h"

#include <mutex>

#include "platform/posix/user32/windows/ScreenResize.h"
#include "platform/posix/user32/windows/WindowTableChanges.h"

namespace win32posix {
namespace {

// The last copy made, the window table's hold count it was made at, and the
// generation it shows.
struct LastCopy {
  std::mutex lock;
  ScreenSnapshot copy;
  unsigned long long holds = ~0ULL;
  unsigned long long generation = 0;
};

LastCopy& last() {
  static LastCopy* shared = new LastCopy;  // never destroyed: the display thread may outlive static teardown
  return *shared;
}

// A fresh copy when the table was held since the last one; the generation
// moves only when the fresh copy differs. Called with the lock of `l` held.
void refresh(LastCopy& l) {
  unsigned long long holds = WindowTableChanges::count();
  if (holds == l.holds) return;
  ScreenSnapshot fresh = ScreenSnapshot::take();
  l.holds = holds;
  if (!sameScreen(fresh, l.copy)) ++l.generation;
  l.copy = std::move(fresh);
  l.copy.generation = l.generation;
}

}  // namespace

ScreenSnapshot DisplayHost::snapshot() {
  LastCopy& l = last();
  std::lock_guard<std::mutex> guard(l.lock);  // unhurried
  refresh(l);
  return l.copy;
}

unsigned long long DisplayHost::generation() {
  LastCopy& l = last();
  std::lock_guard<std::mutex> guard(l.lock);  // unhurried
  refresh(l);
  return l.generation;
}

unsigned long long DisplayHost::waitForChange(unsigned long long seen, std::chrono::steady_clock::time_point until) {
  for (;;) {
    unsigned long long holds = WindowTableChanges::count();
    unsigned long long now = generation();
    if (now != seen || std::chrono::steady_clock::now() >= until) return now;
    WindowTableChanges::waitPast(holds, until);
  }
}

int DisplayHost::changeSignal(unsigned long long seen) {
  LastCopy& l = last();
  std::lock_guard<std::mutex> guard(l.lock);  // unhurried
  // Readable at once when the generation the caller saw is behind.
  return WindowTableChanges::signalPast(seen == l.generation ? l.holds : ~0ULL);
}

void DisplayHost::offerScreen(int width, int height) { ScreenResize::apply(width, height); }

}  // namespace win32posix
