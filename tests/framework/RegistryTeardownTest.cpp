#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "framework/HandleMap.h"
#include "framework/ModelessDialogList.h"
#include "tests/framework/RecordingWindow.h"

// The registries are torn down at process exit, so they are examined in a
// process of their own: a fresh copy of this test program that sets them up,
// fills them and exits. Functions registered with atexit before a registry is
// built run after its teardown, which lets them look at it afterwards.
namespace {
constexpr int allWell = 42;

int failures = 0;
RecordingWindow survivor;

HWND fabricated(uint32_t value) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(value)); }

void check(bool condition, int bit) {
  if (!condition) failures |= 1 << bit;
}

void finish();

// A lock that still worked would keep the other thread out while this one
// holds it; an inert one lets it through at once.
bool lockIsInert(void (*lock)(), void (*unlock)()) {
  lock();
  std::atomic<bool> through{false};
  std::thread other([&] {
    lock();
    unlock();
    through = true;
  });
  for (int i = 0; i < 200 && !through; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  bool inert = through;
  if (inert) {
    other.join();
  } else {
    other.detach();
  }
  unlock();
  return inert;
}

// A torn-down registry is empty, keeps nothing, and its lock does nothing.
void afterHandleMapTeardown() {
  check(HandleMap::count() == 0 && HandleMap::capacity() == 0, 0);
  check(HandleMap::find(fabricated(0x10u)) == nullptr, 1);
  check(lockIsInert(&HandleMap::lock, &HandleMap::unlock), 9);
  HandleMap::lock();
  HandleMap::insert(fabricated(0x20u), &survivor);
  HandleMap::remove(fabricated(0x10u));
  HandleMap::unlock();
  check(HandleMap::count() == 0 && HandleMap::find(fabricated(0x20u)) == nullptr, 2);
  // The map goes first; the list is still there.
  check(ModelessDialogList::count() == 1 && ModelessDialogList::at(0) == fabricated(0x30u), 3);
}

void afterListTeardown() {
  check(ModelessDialogList::count() == 0 && ModelessDialogList::capacity() == 0, 4);
  check(lockIsInert(&ModelessDialogList::lock, &ModelessDialogList::unlock), 10);
  ModelessDialogList::lock();
  ModelessDialogList::insert(fabricated(0x40u));
  ModelessDialogList::remove(fabricated(0x30u));
  ModelessDialogList::unlock();
  check(ModelessDialogList::count() == 0 && ModelessDialogList::indexOf(fabricated(0x40u)) == -1, 5);
  finish();
}

// The order in which the application's static objects set the registries up,
// with a look-out registered before each.
void setUpFillAndExit() {
  std::atexit(&afterListTeardown);
  ModelessDialogList::setUp();
  std::atexit(&afterHandleMapTeardown);
  HandleMap::setUp();

  check(HandleMap::capacity() == 0, 6);
  HandleMap::insert(fabricated(0x10u), &survivor);
  check(HandleMap::capacity() == 64 && HandleMap::count() == 1, 7);
  ModelessDialogList::lock();
  ModelessDialogList::insert(fabricated(0x30u));
  ModelessDialogList::unlock();
  std::exit(0);
}

void finish() { std::_Exit(failures == 0 ? allWell : 100 + failures); }

// Runs before both teardowns only if the list was built before it was registered.
void listStillThere() { check(ModelessDialogList::count() == 1, 8); }

// Setting up the map alone sets the list up before it, so that the map is
// torn down first even when nothing set the list up earlier.
void setUpMapOnlyAndExit() {
  std::atexit(&finish);
  HandleMap::setUp();
  std::atexit(&listStillThere);
  ModelessDialogList::lock();
  ModelessDialogList::insert(fabricated(0x30u));
  ModelessDialogList::unlock();
  std::exit(0);
}
}  // namespace

TEST(RegistryTeardown, TearsDownMapThenListAndLeavesThemInert) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(setUpFillAndExit(), ::testing::ExitedWithCode(allWell), "");
}

TEST(RegistryTeardown, MapSetsUpTheListBeforeItself) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(setUpMapOnlyAndExit(), ::testing::ExitedWithCode(allWell), "");
}
