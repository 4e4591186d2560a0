/*
 * Checks the order, duplicates, growth and bounds of ModelessDialogList with made-up handle
 * values, so no window is created. The list is reached through static calls and outlives each
 * test, so the fixture locks it and demands that it be empty first, then empties and unlocks it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/ModelessDialogList.h"

namespace {
// Widening through the unsigned uintptr_t keeps 0x80000000 the same number in a 64-bit handle.
HWND fabricated(uint32_t value) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(value)); }

std::vector<uint32_t> listed() {
  std::vector<uint32_t> handles;
  for (int i = 0; i < ModelessDialogList::count(); ++i) {
    handles.push_back(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ModelessDialogList::at(i))));
  }
  return handles;
}

// The list is used as its callers must use it: under its lock.
class ModelessDialogListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ModelessDialogList::lock();
    // A failure here skips the test body, but TearDown still runs, so the leftovers are removed
    // and the lock is released.
    ASSERT_EQ(ModelessDialogList::count(), 0) << "an earlier test left dialogs listed";
  }
  void TearDown() override {
    while (ModelessDialogList::count() > 0) ModelessDialogList::remove(ModelessDialogList::at(0));
    ModelessDialogList::unlock();
  }
};
}  // namespace

TEST_F(ModelessDialogListTest, KeepsHandlesInUnsignedOrder) {
  // Compared as signed numbers, 0x80000000 and 0xFFFFFFFF would be negative and come first.
  for (uint32_t value : {0x80000000u, 0x00000010u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x00000002u}) {
    ModelessDialogList::insert(fabricated(value));
  }
  EXPECT_EQ(listed(), (std::vector<uint32_t>{0x2u, 0x10u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}));
  EXPECT_EQ(ModelessDialogList::indexOf(fabricated(0xFFFFFFFFu)), 4);
  EXPECT_EQ(ModelessDialogList::indexOf(fabricated(0x80000000u)), 3);
  EXPECT_EQ(ModelessDialogList::indexOf(fabricated(0x3u)), -1);
}

TEST_F(ModelessDialogListTest, DuplicatesAreKeptAndOneRemovalTakesOneCopy) {
  for (uint32_t value : {0x30u, 0x20u, 0x30u, 0x40u}) ModelessDialogList::insert(fabricated(value));
  EXPECT_EQ(listed(), (std::vector<uint32_t>{0x20u, 0x30u, 0x30u, 0x40u}));

  ModelessDialogList::remove(fabricated(0x30u));
  EXPECT_EQ(listed(), (std::vector<uint32_t>{0x20u, 0x30u, 0x40u}));
  EXPECT_EQ(ModelessDialogList::indexOf(fabricated(0x30u)), 1);

  // The first of these takes the last copy of 0x30; the other two find no match and must change
  // nothing.
  ModelessDialogList::remove(fabricated(0x30u));
  ModelessDialogList::remove(fabricated(0x30u));
  ModelessDialogList::remove(fabricated(0x99u));
  EXPECT_EQ(listed(), (std::vector<uint32_t>{0x20u, 0x40u}));
}

TEST_F(ModelessDialogListTest, GrowsBySixtyFourWhenFull) {
  int capacity = ModelessDialogList::capacity();
  // Enough for two growths: one when the starting capacity is used up and one 64 entries later.
  // From a capacity of 64, insertions 65 and 129 grow the list.
  int toFill = capacity + 65;
  for (int i = 0; i < toFill; ++i) {
    int capacityBefore = ModelessDialogList::capacity();
    bool full = ModelessDialogList::count() >= capacityBefore;
    // Descending values, so that every insertion goes to the front.
    ModelessDialogList::insert(fabricated(0xF0000000u - static_cast<uint32_t>(i)));
    ASSERT_EQ(ModelessDialogList::capacity(), full ? capacityBefore + 64 : capacityBefore);
  }
  std::vector<uint32_t> handles = listed();
  ASSERT_EQ(handles.size(), static_cast<size_t>(toFill));
  for (size_t i = 0; i < handles.size(); ++i) {
    // The value inserted last is the smallest and stands at index 0; 0xF0000000, inserted first,
    // stands at the end.
    EXPECT_EQ(handles[i], 0xF0000000u - static_cast<uint32_t>(toFill - 1) + static_cast<uint32_t>(i));
  }
}

TEST_F(ModelessDialogListTest, AtOutsideTheEntriesIsNone) {
  ModelessDialogList::insert(fabricated(0x10u));
  EXPECT_EQ(ModelessDialogList::at(0), fabricated(0x10u));
  // One past the last entry: the bound is the count, whatever the capacity.
  EXPECT_EQ(ModelessDialogList::at(1), nullptr);
  EXPECT_EQ(ModelessDialogList::at(-1), nullptr);
}
