#include <gtest/gtest.h>

#include "framework/DialogProcedure.h"
#include "framework/HandleMap.h"
#include "framework/ModelessDialogList.h"
#include "tests/framework/RecordingWindow.h"
#include "tests/framework/TestWindows.h"

namespace {
// Answers what nobody takes with FALSE and calls no system procedure, as a
// dialog does, so that the dialog manager does its own processing.
class TestDialog : public RecordingWindow {
 public:
  explicit TestDialog(bool isModal) { modal = isModal; }
  LRESULT defaultProcedure(UINT message, WPARAM, LPARAM) override {
    events.push_back(Event{"defaultProcedure", {message}, currentMessage});
    return 0;
  }
};

LPARAM initValue(WindowBase* dialog) { return reinterpret_cast<LPARAM>(dialog); }
}  // namespace

TEST(DialogProcedure, MessagesBeforeInitDialogReturnFalse) {
  HWND window = testWindows::createDialogHost();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(dialogProcedure(window, WM_SETFONT, 0, TRUE), FALSE);
  EXPECT_EQ(dialogProcedure(window, WM_COMMAND, IDOK, 0), FALSE);
  EXPECT_EQ(HandleMap::find(window), nullptr);
  DestroyWindow(window);
}

TEST(DialogProcedure, InitDialogWithoutAnObjectBindsNothing) {
  HWND window = testWindows::createDialogHost();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(dialogProcedure(window, WM_INITDIALOG, 0, 0), FALSE);
  EXPECT_EQ(HandleMap::find(window), nullptr);
  DestroyWindow(window);
}

// A taken message returns TRUE unless its handler produced a value; one that
// nobody takes returns the dialog's FALSE.
TEST(DialogProcedure, ResultsOfABoundDialog) {
  HWND window = testWindows::createDialogHost();
  ASSERT_NE(window, nullptr);
  TestDialog dialog(true);
  dialog.flagAnswer = true;
  EXPECT_EQ(dialogProcedure(window, WM_INITDIALOG, 0, initValue(&dialog)), TRUE);
  EXPECT_EQ(dialog.handle, window);
  EXPECT_EQ(HandleMap::find(window), &dialog);
  EXPECT_EQ(dialog.countOf("onInitDialog"), 1);

  EXPECT_EQ(dialogProcedure(window, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0), TRUE);
  dialog.valueAnswer = 0x77;
  EXPECT_EQ(dialogProcedure(window, WM_CTLCOLORDLG, 0, 0), 0x77);
  dialog.flagAnswer = false;
  dialog.valueAnswer = 0;
  EXPECT_EQ(dialogProcedure(window, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0), FALSE);
  EXPECT_EQ(dialogProcedure(window, WM_CTLCOLORDLG, 0, 0), FALSE);
  EXPECT_EQ(dialogProcedure(window, WM_USER + 3, 0, 0), FALSE);
  EXPECT_EQ(dialog.defaultedCount(WM_COMMAND), 1);
  EXPECT_EQ(dialog.defaultedCount(WM_USER + 3), 1);

  ASSERT_TRUE(DestroyWindow(window));
  EXPECT_EQ(HandleMap::find(window), nullptr);
  EXPECT_EQ(dialog.countOf("onFinalMessage"), 1);
}

// Only a modeless dialog is listed, from WM_INITDIALOG to WM_NCDESTROY; at
// WM_NCDESTROY the handle has left both registries before the handlers run.
TEST(DialogProcedure, ListsModelessDialogsOnly) {
  for (bool modal : {true, false}) {
    SCOPED_TRACE(modal ? "modal" : "modeless");
    HWND window = testWindows::createDialogHost();
    ASSERT_NE(window, nullptr);
    TestDialog dialog(modal);
    int listedBefore = ModelessDialogList::count();
    SendMessageA(window, WM_INITDIALOG, 0, initValue(&dialog));
    EXPECT_EQ(ModelessDialogList::indexOf(window) != -1, !modal);
    EXPECT_EQ(ModelessDialogList::count(), listedBefore + (modal ? 0 : 1));

    dialog.mappedInNcDestroy = true;
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(dialog.countOf("onNcDestroy"), 1);
    EXPECT_FALSE(dialog.mappedInNcDestroy);
    EXPECT_EQ(dialog.countOf("onFinalMessage"), 1);
    EXPECT_EQ(ModelessDialogList::indexOf(window), -1);
    EXPECT_EQ(ModelessDialogList::count(), listedBefore);
    EXPECT_EQ(HandleMap::find(window), nullptr);
    EXPECT_EQ(dialog.handle, window);
  }
}

// The message pump holds the list's lock while a modeless dialog handles a
// message, and that dialog may be opened or closed meanwhile: the list's lock
// must let its owner in again.
TEST(DialogProcedure, BindsAndUnbindsWhileThePumpHoldsTheListLock) {
  HWND window = testWindows::createDialogHost();
  ASSERT_NE(window, nullptr);
  TestDialog dialog(false);
  ModelessDialogList::lock();
  SendMessageA(window, WM_INITDIALOG, 0, initValue(&dialog));
  bool listed = ModelessDialogList::indexOf(window) != -1;
  DestroyWindow(window);
  bool stillListed = ModelessDialogList::indexOf(window) != -1;
  ModelessDialogList::unlock();
  EXPECT_TRUE(listed);
  EXPECT_FALSE(stillListed);
  EXPECT_EQ(HandleMap::find(window), nullptr);
}
