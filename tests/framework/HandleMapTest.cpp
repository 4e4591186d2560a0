#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "framework/HandleMap.h"
#include "tests/framework/RecordingWindow.h"

namespace {
// Fabricated handles lie above every real window handle of these tests, so
// they sort after anything a test left mapped and never name a real window.
HWND fabricated(uint32_t value) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(value)); }

// Handles on both sides of the sign bit, so that a signed comparison would
// put them in another order.
std::vector<uint32_t> mixedHandles(size_t howMany) {
  std::set<uint32_t> values = {0xFFFFFFFFu, 0x40000001u, 0x80000000u, 0x7FFFFFFFu, 0xFFFFFFFEu, 0x80000001u};
  for (uint32_t i = 0; values.size() < howMany; ++i) {
    values.insert(((i * 2654435761u) & 0x3FFFFFFFu) | (i % 2 == 0 ? 0x40000000u : 0xC0000000u));
  }
  return std::vector<uint32_t>(values.begin(), values.end());
}
}  // namespace

TEST(HandleMap, AbsentHandleIsNotFoundAndRemovingItChangesNothing) {
  int before = HandleMap::count();
  EXPECT_EQ(HandleMap::find(fabricated(0x50000000u)), nullptr);
  EXPECT_EQ(HandleMap::indexOf(fabricated(0x50000000u)), -1);
  HandleMap::remove(fabricated(0x50000000u));
  EXPECT_EQ(HandleMap::count(), before);
}

TEST(HandleMap, InsertingAMappedHandleReplacesItsObject) {
  RecordingWindow first;
  RecordingWindow second;
  HWND window = fabricated(0x50000010u);
  int before = HandleMap::count();
  HandleMap::insert(window, &first);
  HandleMap::insert(window, &second);
  EXPECT_EQ(HandleMap::count(), before + 1);
  EXPECT_EQ(HandleMap::find(window), &second);
  HandleMap::remove(window);
  EXPECT_EQ(HandleMap::count(), before);
  EXPECT_EQ(HandleMap::find(window), nullptr);
}

// Storage grows by 64 entries exactly when an insertion finds it full, keeps
// the unsigned order across every growth, and is never given back.
TEST(HandleMap, GrowsBySixtyFourWhenFullAndKeepsUnsignedOrder) {
  int base = HandleMap::count();
  // Enough to fill what is allocated already and then grow twice more.
  std::vector<uint32_t> values = mixedHandles(static_cast<size_t>(HandleMap::capacity() - base + 130));
  std::vector<uint32_t> insertionOrder = values;
  std::reverse(insertionOrder.begin(), insertionOrder.begin() + static_cast<long>(insertionOrder.size() / 2));
  std::rotate(insertionOrder.begin(), insertionOrder.begin() + 37, insertionOrder.end());
  std::vector<RecordingWindow> objects(values.size());

  int growths = 0;
  for (size_t i = 0; i < insertionOrder.size(); ++i) {
    int countBefore = HandleMap::count();
    int capacityBefore = HandleMap::capacity();
    HandleMap::insert(fabricated(insertionOrder[i]), &objects[i]);
    int expected = countBefore >= capacityBefore ? capacityBefore + 64 : capacityBefore;
    ASSERT_EQ(HandleMap::capacity(), expected) << "after inserting " << (i + 1) << " handles";
    growths += expected != capacityBefore ? 1 : 0;
  }
  EXPECT_GE(growths, 2);
  EXPECT_EQ(HandleMap::capacity() % 64, 0);

  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(HandleMap::indexOf(fabricated(values[i])), base + static_cast<int>(i)) << std::hex << values[i];
  }
  for (size_t i = 0; i < insertionOrder.size(); ++i) {
    EXPECT_EQ(HandleMap::find(fabricated(insertionOrder[i])), &objects[i]);
  }

  int grownCapacity = HandleMap::capacity();
  for (uint32_t value : insertionOrder) HandleMap::remove(fabricated(value));
  EXPECT_EQ(HandleMap::count(), base);
  EXPECT_EQ(HandleMap::capacity(), grownCapacity);
}

TEST(HandleMap, RemovingFromTheMiddleKeepsTheRestInOrder) {
  int base = HandleMap::count();
  std::vector<uint32_t> values = {0x40000005u, 0x80000000u, 0xFFFFFFFFu, 0x60000000u, 0xA0000000u};
  RecordingWindow object;
  for (uint32_t value : values) HandleMap::insert(fabricated(value), &object);
  HandleMap::remove(fabricated(0x80000000u));
  HandleMap::remove(fabricated(0x80000000u));

  std::vector<uint32_t> remaining = {0x40000005u, 0x60000000u, 0xA0000000u, 0xFFFFFFFFu};
  EXPECT_EQ(HandleMap::count(), base + 4);
  EXPECT_EQ(HandleMap::find(fabricated(0x80000000u)), nullptr);
  for (size_t i = 0; i < remaining.size(); ++i) {
    EXPECT_EQ(HandleMap::indexOf(fabricated(remaining[i])), base + static_cast<int>(i));
  }
  for (uint32_t value : remaining) HandleMap::remove(fabricated(value));
  EXPECT_EQ(HandleMap::count(), base);
}

// The lock is re-entrant for its owner, and an insertion on another thread
// waits until the owner has let go of it.
TEST(HandleMap, InsertionWaitsForTheLockHeldByAnotherThread) {
  RecordingWindow object;
  HWND window = fabricated(0x50000020u);
  std::atomic<bool> started{false};
  HandleMap::lock();
  HandleMap::lock();
  std::thread inserter([&] {
    started = true;
    HandleMap::insert(window, &object);
  });
  while (!started) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  HandleMap::unlock();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  bool insertedWhileHeld = HandleMap::indexOf(window) != -1;
  HandleMap::unlock();
  inserter.join();
  EXPECT_FALSE(insertedWhileHeld);
  EXPECT_EQ(HandleMap::find(window), &object);
  HandleMap::remove(window);
}
