// The screen's change generation over a real dialog: what moves it, what
// must not, and waiting for it from another thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/posix/display/ScreenChanges.h"
#include "platform/posix/display/ScreenSnapshot.h"
#include "tests/display/DialogFixture.h"

using win32posix::ScreenChanges;
using win32posix::ScreenSnapshot;
using namespace displaytest;

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

TEST(ScreenChanges, AChangeToAWindowMovesTheGenerationAndTheDisplaysCopyDoesNot) {
  DialogFixture fixture;
  unsigned long long before = ScreenChanges::generation();
  SetWindowTextA(fixture.item(sourceEdit), "C:\\data");
  unsigned long long changed = ScreenChanges::generation();
  EXPECT_NE(changed, before);

  ScreenSnapshot snapshot = ScreenSnapshot::take();
  EXPECT_EQ(snapshot.generation, changed);
  ScreenSnapshot again = ScreenSnapshot::take();
  // A back end that drew the first copy has nothing new to draw.
  EXPECT_EQ(again.generation, snapshot.generation);
  EXPECT_EQ(ScreenChanges::generation(), changed);
}

TEST(ScreenChanges, AWaiterWakesWhenAnotherThreadChangesTheWindows) {
  unsigned long long seen = ScreenChanges::generation();
  // A window of that thread's own: one of this thread's would have it wait for this one, which waits.
  std::thread changer([] {
    HWND window = CreateWindowExA(0, "Static", "elsewhere", WS_POPUP | WS_VISIBLE, 0, 0, 80, 20, nullptr, nullptr,
                                  nullptr, nullptr);
    DestroyWindow(window);
  });
  // Far enough away that only the change can end the wait.
  unsigned long long now = ScreenChanges::waitPast(seen, Clock::now() + std::chrono::seconds(30));
  changer.join();
  EXPECT_NE(now, seen);
  EXPECT_EQ(ScreenSnapshot::take().generation, ScreenChanges::generation());
}

TEST(ScreenChanges, AWaitWithoutChangesEndsAtItsTimeWithTheSameGeneration) {
  DialogFixture fixture;
  unsigned long long seen = ScreenChanges::generation();
  Clock::time_point until = Clock::now() + std::chrono::milliseconds(20);
  EXPECT_EQ(ScreenChanges::waitPast(seen, until), seen);
  EXPECT_GE(Clock::now(), until);
}
