// How the display hears of changes, over a real dialog: the window table's
// holds as it counts them, the generation DisplayHost makes of them (which
// moves for what a back end would draw differently and for nothing else), and
// waiting for either from another thread or in poll.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/posix/display/DisplayHost.h"
#include "platform/posix/display/ScreenSnapshot.h"
#include "platform/posix/user32/windows/WindowTableChanges.h"
#include "tests/display/DialogFixture.h"

using win32posix::DisplayHost;
using win32posix::ScreenSnapshot;
using win32posix::WindowTableChanges;
using namespace displaytest;

namespace {

using Clock = std::chrono::steady_clock;

bool readableWithin(int descriptor, int milliseconds) {
  pollfd watched{descriptor, POLLIN, 0};
  return poll(&watched, 1, milliseconds) == 1 && (watched.revents & POLLIN) != 0;
}

}  // namespace

TEST(WindowTableChanges, AHoldOfTheTableIsCountedAndTheDisplaysOwnCopyIsNot) {
  DialogFixture fixture;
  unsigned long long before = WindowTableChanges::count();
  SetWindowTextA(fixture.item(sourceEdit), "C:\\data");
  unsigned long long after = WindowTableChanges::count();
  EXPECT_NE(after, before);
  ScreenSnapshot::take();
  EXPECT_EQ(WindowTableChanges::count(), after);
}

TEST(WindowTableChanges, AWaiterWakesWhenAnotherThreadHoldsTheTable) {
  unsigned long long seen = WindowTableChanges::count();
  // A window of that thread's own: one of this thread's would have it wait for this one, which waits.
  std::thread changer([] {
    HWND window = CreateWindowExA(0, "Static", "elsewhere", WS_POPUP | WS_VISIBLE, 0, 0, 80, 20, nullptr, nullptr,
                                  nullptr, nullptr);
    DestroyWindow(window);
  });
  // Far enough away that only the change can end the wait.
  unsigned long long now = WindowTableChanges::waitPast(seen, Clock::now() + std::chrono::seconds(30));
  changer.join();
  EXPECT_NE(now, seen);
}

TEST(WindowTableChanges, AWaitWithoutHoldsEndsAtItsTimeWithTheSameCount) {
  DialogFixture fixture;
  unsigned long long seen = WindowTableChanges::count();
  Clock::time_point until = Clock::now() + std::chrono::milliseconds(20);
  EXPECT_EQ(WindowTableChanges::waitPast(seen, until), seen);
  EXPECT_GE(Clock::now(), until);
}

TEST(DisplayHost, TheGenerationMovesForWhatTheScreenShowsAndNotForHoldsThatChangeNothing) {
  DialogFixture fixture;
  HWND edit = fixture.item(sourceEdit);
  SetWindowTextA(edit, "C:\\data");
  unsigned long long shown = DisplayHost::snapshot().generation;

  // Each of these holds the table and leaves every window as it was.
  char text[64];
  GetWindowTextA(edit, text, sizeof text);
  SetWindowTextA(edit, "C:\\data");
  IsWindowVisible(fixture.dialog());
  EXPECT_EQ(DisplayHost::generation(), shown);
  EXPECT_EQ(DisplayHost::snapshot().generation, shown);

  SetWindowTextA(edit, "C:\\other");
  unsigned long long changed = DisplayHost::generation();
  EXPECT_NE(changed, shown);
  ScreenSnapshot copy = DisplayHost::snapshot();
  EXPECT_EQ(copy.generation, changed);
  EXPECT_TRUE(sameScreen(copy, ScreenSnapshot::take()));
}

TEST(DisplayHost, AWaitForAChangeSleepsThroughHoldsThatChangeNothing) {
  unsigned long long seen = DisplayHost::generation();
  std::atomic<bool> showing{false};
  std::atomic<bool> seenIt{false};
  // The window is that thread's own, so that nothing it does waits for this thread.
  std::thread changer([&showing, &seenIt] {
    HWND window = CreateWindowExA(0, "Static", "later", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr);
    char text[64];
    for (int i = 0; i < 20; ++i) GetWindowTextA(window, text, sizeof text);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    showing.store(true);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // Shown until the waiter looked: a change undone before anyone looks is no change to draw.
    while (!seenIt.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    DestroyWindow(window);
  });
  unsigned long long now = DisplayHost::waitForChange(seen, Clock::now() + std::chrono::seconds(30));
  bool shownBeforeTheWaitEnded = showing.load();
  seenIt.store(true);
  changer.join();
  EXPECT_NE(now, seen);
  EXPECT_TRUE(shownBeforeTheWaitEnded);
}

TEST(DisplayHost, TheChangeSignalTurnsReadableWhenTheWindowsMayHaveChanged) {
  DialogFixture fixture;
  unsigned long long seen = DisplayHost::generation();
  int signal = DisplayHost::changeSignal(seen);
  ASSERT_GE(signal, 0);
  EXPECT_FALSE(readableWithin(signal, 0));
  SetWindowTextA(fixture.item(sourceEdit), "C:\\moved");
  EXPECT_TRUE(readableWithin(signal, 0));
  EXPECT_NE(DisplayHost::generation(), seen);

  // Asked again for the generation now shown: quiet until the next hold.
  unsigned long long now = DisplayHost::generation();
  EXPECT_FALSE(readableWithin(DisplayHost::changeSignal(now), 0));
  // Asked for one the caller is behind on: readable at once.
  EXPECT_TRUE(readableWithin(DisplayHost::changeSignal(seen), 0));
}
