#include <gtest/gtest.h>

#include "framework/HandleMap.h"
#include "framework/WindowProcedure.h"
#include "tests/framework/RecordingWindow.h"
#include "tests/framework/TestWindows.h"

using testWindows::createFrameworkWindow;

TEST(WindowProcedure, BindsTheCreationObjectAtNcCreate) {
  RecordingWindow object;
  HWND window = createFrameworkWindow(&object);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(object.handle, window);
  EXPECT_EQ(HandleMap::find(window), &object);
  // The creation messages after WM_NCCREATE reach the object's handlers.
  EXPECT_EQ(object.countOf("onCreate"), 1);
  EXPECT_EQ(object.creationParameter, static_cast<WindowBase*>(&object));
  EXPECT_EQ(object.defaultedCount(WM_NCCREATE), 1);
  DestroyWindow(window);
}

TEST(WindowProcedure, WindowWithoutACreationObjectStaysUnbound) {
  HWND window = createFrameworkWindow(nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(HandleMap::find(window), nullptr);
  EXPECT_EQ(HandleMap::indexOf(window), -1);
  EXPECT_EQ(SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("plain")), TRUE);
  char text[16] = {};
  EXPECT_EQ(GetWindowTextA(window, text, sizeof text), 5);
  EXPECT_EQ(HandleMap::find(window), nullptr);
  DestroyWindow(window);
}

// A hand-made WM_NCCREATE without its creation record binds nothing.
TEST(WindowProcedure, NcCreateWithoutCreationRecordBindsNothing) {
  HWND window = createFrameworkWindow(nullptr);
  ASSERT_NE(window, nullptr);
  windowProcedure(window, WM_NCCREATE, 0, 0);
  EXPECT_EQ(HandleMap::find(window), nullptr);
  DestroyWindow(window);
}

TEST(WindowProcedure, TakenMessageReturnsZeroAndDeclinedOneGoesToTheDefault) {
  RecordingWindow object;
  HWND window = createFrameworkWindow(&object);
  ASSERT_NE(window, nullptr);

  object.flagAnswer = true;
  EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(object.defaultedCount(WM_CLOSE), 0);
  EXPECT_TRUE(IsWindow(window));

  // The default procedure's answer to WM_CLOSE is to destroy the window.
  object.flagAnswer = false;
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(object.defaultedCount(WM_CLOSE), 1);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(object.countOf("onFinalMessage"), 1);
}

TEST(WindowProcedure, MessageFromWmUserUpGoesPastTheTable) {
  RecordingWindow object;
  HWND window = createFrameworkWindow(&object);
  ASSERT_NE(window, nullptr);
  object.flagAnswer = true;
  object.valueAnswer = 3;
  object.events.clear();
  SendMessageA(window, WM_USER + 1, 5, 6);
  ASSERT_EQ(object.events.size(), 2u);
  EXPECT_EQ(object.events[0].name, "filterMessage");
  EXPECT_EQ(object.events[1].name, "defaultProcedure");
  DestroyWindow(window);
}

// At WM_NCDESTROY the handle is unmapped before onNcDestroy runs; the default
// procedure runs only when onNcDestroy declines; onFinalMessage comes once,
// last; and the object keeps the old handle.
TEST(WindowProcedure, NcDestroyUnmapsThenFinishesTheObject) {
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "onNcDestroy takes it" : "onNcDestroy declines");
    RecordingWindow object;
    HWND window = createFrameworkWindow(&object);
    ASSERT_NE(window, nullptr);
    object.flagAnswer = taken;
    object.mappedInNcDestroy = true;
    ASSERT_TRUE(DestroyWindow(window));

    EXPECT_EQ(object.countOf("onNcDestroy"), 1);
    EXPECT_FALSE(object.mappedInNcDestroy);
    EXPECT_EQ(object.defaultedCount(WM_NCDESTROY), taken ? 0 : 1);
    EXPECT_EQ(object.countOf("onFinalMessage"), 1);
    EXPECT_EQ(object.events.back().name, "onFinalMessage");
    EXPECT_LT(object.positionOf("onDestroy"), object.positionOf("onNcDestroy"));
    EXPECT_EQ(object.handle, window);
    EXPECT_EQ(HandleMap::find(window), nullptr);
  }
}

// A filter that claims WM_NCDESTROY takes the whole ending on itself: the
// handle stays mapped and the object is not finished.
TEST(WindowProcedure, FilterClaimingNcDestroyKeepsTheHandleMapped) {
  RecordingWindow object;
  HWND window = createFrameworkWindow(&object);
  ASSERT_NE(window, nullptr);
  object.claimedMessage = WM_NCDESTROY;
  ASSERT_TRUE(DestroyWindow(window));
  EXPECT_EQ(object.countOf("onNcDestroy"), 0);
  EXPECT_EQ(object.countOf("onFinalMessage"), 0);
  EXPECT_EQ(HandleMap::find(window), &object);
  HandleMap::remove(window);
}
