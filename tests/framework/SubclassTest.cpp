/*
 * Drives subclassWindow and unsubclassWindow against real windows and checks, step by step, which
 * procedure the window holds, which object HandleMap gives for it and what the object has saved to
 * restore later. Foreign windows log what reaches their own procedure, which separates messages
 * the object kept from those it passed on. The map and the log outlive a test, so entries left
 * behind are removed at its end and the log is cleared before it is read.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/HandleMap.h"
#include "framework/WindowProcedure.h"
#include "tests/framework/RecordingWindow.h"
#include "tests/framework/TestWindows.h"

namespace {
// Both test classes are registered with RegisterClassA, so the A variant gives the real address;
// the W variant may give a conversion handle that equals no function.
WNDPROC procedureOf(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)); }

// Searches everything logged since the last clear, so a negative answer means something only after
// clearForeignMessages.
bool foreignGot(UINT message) {
  const std::vector<UINT>& messages = testWindows::foreignMessages();
  return std::find(messages.begin(), messages.end(), message) != messages.end();
}
}  // namespace

TEST(Subclass, RoutesAForeignWindowThroughTheObjectAndGivesItBack) {
  HWND window = testWindows::createForeignWindow();
  ASSERT_NE(window, nullptr);
  RecordingWindow object;
  // subclassWindow takes no argument and works on handle, so the handle is set by hand.
  object.handle = window;
  ASSERT_TRUE(object.subclassWindow());
  EXPECT_EQ(object.previousProcedure, testWindows::foreignProcedure());
  EXPECT_EQ(object.previousOwner, nullptr);
  EXPECT_EQ(procedureOf(window), &windowProcedure);
  EXPECT_EQ(HandleMap::find(window), &object);

  // What the object takes stays with it; the rest reaches the window's own procedure.
  testWindows::clearForeignMessages();
  object.flagAnswer = true;
  EXPECT_EQ(SendMessageA(window, WM_COMMAND, IDOK, 0), 0);
  EXPECT_EQ(object.countOf("onCommand"), 1);
  EXPECT_FALSE(foreignGot(WM_COMMAND));
  // The question is WM_USER + 7, which goes past the handler table, so it reaches the foreign
  // procedure although flagAnswer is still true.
  EXPECT_EQ(SendMessageA(window, testWindows::foreignQuestion, 0, 0), testWindows::foreignAnswer);
  EXPECT_EQ(object.defaultedCount(testWindows::foreignQuestion), 1);

  object.unsubclassWindow();
  EXPECT_EQ(procedureOf(window), testWindows::foreignProcedure());
  EXPECT_EQ(object.previousProcedure, nullptr);
  // There was no owner before, so the entry stays with none.
  EXPECT_EQ(HandleMap::find(window), nullptr);
  // find gives null for a missing key and for a key without an object; only indexOf tells them
  // apart.
  EXPECT_NE(HandleMap::indexOf(window), -1);
  object.events.clear();
  EXPECT_EQ(SendMessageA(window, testWindows::foreignQuestion, 0, 0), testWindows::foreignAnswer);
  EXPECT_TRUE(object.events.empty());

  // The window has its own procedure back, so its WM_NCDESTROY no longer passes through the
  // framework and would leave the entry in the map.
  HandleMap::remove(window);
  DestroyWindow(window);
}

TEST(Subclass, PutsThePreviousOwnerBack) {
  HWND window = testWindows::createForeignWindow();
  ASSERT_NE(window, nullptr);
  RecordingWindow owner;
  // Maps the handle while the window's procedure is still foreign, so subclassing finds an owner
  // to displace and remember.
  HandleMap::insert(window, &owner);
  RecordingWindow object;
  object.handle = window;
  ASSERT_TRUE(object.subclassWindow());
  EXPECT_EQ(object.previousOwner, &owner);
  EXPECT_EQ(HandleMap::find(window), &object);
  object.unsubclassWindow();
  EXPECT_EQ(HandleMap::find(window), &owner);
  EXPECT_EQ(object.previousOwner, nullptr);
  HandleMap::remove(window);
  DestroyWindow(window);
}

TEST(Subclass, SecondSubclassingChangesNothing) {
  HWND window = testWindows::createForeignWindow();
  ASSERT_NE(window, nullptr);
  RecordingWindow object;
  object.handle = window;
  ASSERT_TRUE(object.subclassWindow());
  EXPECT_FALSE(object.subclassWindow());
  // Had the second call saved the current procedure, windowProcedure would have become its own
  // fallback for declined messages.
  EXPECT_EQ(object.previousProcedure, testWindows::foreignProcedure());

  // Another object finds the window routed through the framework already.
  RecordingWindow other;
  other.handle = window;
  EXPECT_FALSE(other.subclassWindow());
  EXPECT_EQ(other.previousProcedure, nullptr);
  EXPECT_EQ(HandleMap::find(window), &object);

  object.unsubclassWindow();
  HandleMap::remove(window);
  DestroyWindow(window);
}

TEST(Subclass, WindowOfAFrameworkClassIsNotSubclassed) {
  RecordingWindow object;
  HWND window = testWindows::createFrameworkWindow(&object);
  ASSERT_NE(window, nullptr);
  // The object is already bound and the window already runs windowProcedure, so there is nothing
  // to divert; the unrelated object below is refused as well.
  EXPECT_FALSE(object.subclassWindow());
  RecordingWindow other;
  other.handle = window;
  EXPECT_FALSE(other.subclassWindow());
  EXPECT_EQ(HandleMap::find(window), &object);
  EXPECT_EQ(procedureOf(window), &windowProcedure);
  DestroyWindow(window);
}

// Covers both ways to have no window: a null handle, and the handle of a window already destroyed.
TEST(Subclass, NeedsAnExistingWindow) {
  RecordingWindow object;
  EXPECT_FALSE(object.subclassWindow());
  HWND window = testWindows::createForeignWindow();
  ASSERT_NE(window, nullptr);
  DestroyWindow(window);
  object.handle = window;
  EXPECT_FALSE(object.subclassWindow());
  EXPECT_EQ(object.previousProcedure, nullptr);
}

// The window's ending passes through the object to the window's own procedure;
// unsubclassing afterwards only forgets, touching neither the window nor the
// map, where the old handle may mean something else by then.
TEST(Subclass, UnsubclassingAfterTheWindowIsGoneOnlyForgets) {
  HWND window = testWindows::createForeignWindow();
  ASSERT_NE(window, nullptr);
  RecordingWindow owner;
  HandleMap::insert(window, &owner);
  RecordingWindow object;
  object.handle = window;
  ASSERT_TRUE(object.subclassWindow());
  testWindows::clearForeignMessages();
  ASSERT_TRUE(DestroyWindow(window));
  EXPECT_TRUE(foreignGot(WM_NCDESTROY));
  EXPECT_EQ(object.countOf("onFinalMessage"), 1);
  EXPECT_EQ(HandleMap::find(window), nullptr);

  // Stands for a new window that was given the same handle value. If unsubclassWindow put the
  // saved owner back, find would return owner instead of later.
  RecordingWindow later;
  HandleMap::insert(window, &later);
  object.unsubclassWindow();
  EXPECT_EQ(object.previousProcedure, nullptr);
  EXPECT_EQ(object.previousOwner, nullptr);
  EXPECT_EQ(HandleMap::find(window), &later);
  HandleMap::remove(window);
}

TEST(Subclass, DestroyingTheObjectGivesTheWindowBack) {
  HWND window = testWindows::createForeignWindow();
  ASSERT_NE(window, nullptr);
  {
    // The inner scope ends the object while the window lives on; without the destructor's
    // restoring, the window's next message would go to a dead object.
    RecordingWindow object;
    object.handle = window;
    ASSERT_TRUE(object.subclassWindow());
  }
  EXPECT_EQ(procedureOf(window), testWindows::foreignProcedure());
  EXPECT_EQ(HandleMap::find(window), nullptr);
  EXPECT_EQ(SendMessageA(window, testWindows::foreignQuestion, 0, 0), testWindows::foreignAnswer);
  HandleMap::remove(window);
  DestroyWindow(window);
}
