/*
 * Runs the settings dialog modally and checks how it ends, what it returns and what it leaves
 * behind. A probe samples its handle and the owner's state in onInitDialog, then performs the
 * test's action, which either calls end() or posts a message for the modal loop to deliver later.
 * Once runModal has returned, the tests compare the result and look at the window, the handle map
 * and the owner. The module handle is set by the fixture, because these tests do not go through
 * WinMain.
 */
#include "framework/Dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "framework/EntryPoint.h"
#include "framework/HandleMap.h"
#include "framework/Window.h"
#include "resources/resource.h"

namespace {

// A dialog from the settings template whose initialisation runs what the test
// wants done once the dialog is up; it records what it saw while running.
class ProbeDialog : public Dialog {
 public:
  explicit ProbeDialog(HWND ownerWindow) : Dialog(IDD_SETTINGS, ownerWindow) {}

  std::function<void(ProbeDialog&)> whenShown;
  bool ownerEnabledWhileShown = true;
  HWND shownHandle = nullptr;
  int finalMessages = 0;

  bool onInitDialog() override {
    // The dialog's own handle is null again after the run, so this copy is what the tests use to
    // check that the window is gone.
    shownHandle = handle;
    // Sampled here because the owner is enabled again by the time runModal returns.
    if (owner != nullptr) ownerEnabledWhileShown = IsWindowEnabled(owner) != 0;
    if (whenShown) whenShown(*this);
    return Dialog::onInitDialog();
  }
  void onFinalMessage() override { ++finalMessages; }
};

// Cleans up the owner window even when an ASSERT leaves the test early. IsWindow guards against a
// handle whose window was destroyed already.
class OwnerWindow : public Window {
 public:
  ~OwnerWindow() override {
    if (handle != nullptr && IsWindow(handle)) DestroyWindow(handle);
  }
};

class DialogRun : public ::testing::Test {
 protected:
  void SetUp() override { instanceHandle = GetModuleHandleA(nullptr); }
  void TearDown() override { instanceHandle = nullptr; }
};

// Queues the message instead of sending it, so it is handled after onInitDialog has returned. A
// failed ASSERT leaves only this helper, not the test that called it.
void post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  ASSERT_TRUE(PostMessageA(window, message, wParam, lParam));
}

struct EndingCase {
  const char* how;
  std::function<void(ProbeDialog&)> action;
  int expected;
};

// OK gives 1; Cancel, Escape, the close box and end(0) from code all give 0.
TEST_F(DialogRun, EveryWayOfEndingGivesItsResult) {
  // The result is not simply the button's id: IDCANCEL is 2 but gives 0. Escape is posted to the
  // edit as a key press, so it ends the dialog only if the modal loop lets the dialog manager turn
  // it into a Cancel command.
  const EndingCase cases[] = {
      {"OK button", [](ProbeDialog& d) { post(d.handle, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)); }, 1},
      {"Cancel button", [](ProbeDialog& d) { post(d.handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)); }, 0},
      {"Escape key", [](ProbeDialog& d) { post(GetDlgItem(d.handle, IDC_SOURCE_EDIT), WM_KEYDOWN, VK_ESCAPE, 1); }, 0},
      {"close box", [](ProbeDialog& d) { post(d.handle, WM_CLOSE); }, 0},
      {"end(7) from code", [](ProbeDialog& d) { d.end(7); }, 7},
  };
  for (const EndingCase& c : cases) {
    ProbeDialog dialog(GetDesktopWindow());
    dialog.whenShown = c.action;
    EXPECT_EQ(dialog.runModal(), c.expected) << c.how;
    EXPECT_EQ(dialog.result, c.expected) << c.how;
    EXPECT_EQ(dialog.handle, nullptr) << c.how;
    EXPECT_FALSE(IsWindow(dialog.shownHandle)) << c.how;
    EXPECT_EQ(HandleMap::find(dialog.shownHandle), nullptr) << c.how;
    EXPECT_EQ(dialog.finalMessages, 1) << c.how;
  }
}

TEST_F(DialogRun, OtherCommandsAreHandledAndChangeNothing) {
  ProbeDialog dialog(nullptr);
  dialog.whenShown = [](ProbeDialog& d) {
    // SendMessage to a dialog returns the window's stored message result, not the dialog
    // procedure's return value. A handled command therefore still yields 0 here, and the window
    // must survive it.
    EXPECT_EQ(SendMessageA(d.handle, WM_COMMAND, MAKEWPARAM(IDC_BROWSE_SOURCE + 100, BN_CLICKED), 0), 0)
        << "dialogProcedure's TRUE is not a message result";
    EXPECT_TRUE(IsWindow(d.handle));
    post(d.handle, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
  };
  EXPECT_EQ(dialog.runModal(), 1);
}

TEST_F(DialogRun, EndFromAnotherThreadEndsTheModalLoop) {
  ProbeDialog dialog(GetDesktopWindow());
  std::thread worker;
  dialog.whenShown = [&worker](ProbeDialog& d) {
    // The worker may call end() while onInitDialog is still running or after it, and both must end
    // the loop. It holds a reference to the dialog, which outlives it.
    worker = std::thread([&d] { d.end(5); });
  };
  EXPECT_EQ(dialog.runModal(), 5);
  // Joined before result is read again, so the worker's write is complete. Destroying a thread
  // that is still joinable would terminate the program.
  worker.join();
  EXPECT_EQ(dialog.result, 5);
}

// An enabled owner is disabled for the run, enabled again and made active
// after it; a disabled one stays disabled for the run and is made active too.
TEST_F(DialogRun, OwnerIsDisabledForTheRunAndActivatedAfterIt) {
  for (bool enabledBefore : {true, false}) {
    OwnerWindow owner;
    RECT where{10, 10, 200, 100};
    ASSERT_TRUE(owner.createEx("BUTTON", &where, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, nullptr, nullptr));
    EnableWindow(owner.handle, enabledBefore ? TRUE : FALSE);

    ProbeDialog dialog(owner.handle);
    dialog.whenShown = [](ProbeDialog& d) { post(d.handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)); };
    EXPECT_EQ(dialog.runModal(), 0);
    // Holds in both passes: runModal has disabled an enabled owner, and has not enabled one that
    // was disabled.
    EXPECT_FALSE(dialog.ownerEnabledWhileShown) << "enabled before: " << enabledBefore;
    // What happens to an owner that was disabled before is the system's
    // business: Wine's dialog manager enables it when the dialog ends.
    if (enabledBefore) {
      EXPECT_NE(IsWindowEnabled(owner.handle), 0);
    }
    EXPECT_EQ(GetActiveWindow(), owner.handle) << "enabled before: " << enabledBefore;
  }
}

TEST_F(DialogRun, DesktopAndNullOwnersAreLeftAlone) {
  for (HWND owner : {GetDesktopWindow(), static_cast<HWND>(nullptr)}) {
    ProbeDialog dialog(owner);
    dialog.whenShown = [](ProbeDialog& d) { d.end(IDOK); };
    EXPECT_EQ(dialog.runModal(), 1);
    // Disabling the desktop window as if it were an ordinary owner would show here.
    EXPECT_NE(IsWindowEnabled(GetDesktopWindow()), 0);
  }
}

TEST_F(DialogRun, ASecondRunOfOneObjectWorksLikeTheFirst) {
  ProbeDialog dialog(nullptr);
  dialog.whenShown = [](ProbeDialog& d) { d.end(3); };
  EXPECT_EQ(dialog.runModal(), 3);
  dialog.whenShown = [](ProbeDialog& d) {
    // runModal does not reset result at the start: the second run still sees 3 until end(4)
    // replaces it.
    EXPECT_EQ(d.result, 3) << "the previous run's value until this run ends";
    d.end(4);
  };
  EXPECT_EQ(dialog.runModal(), 4);
  // One final message for each run, so the count adds up over the object's life.
  EXPECT_EQ(dialog.finalMessages, 2);
}

TEST_F(DialogRun, MissingTemplateGivesMinusOne) {
  // No template has this id, so no window is created. The error code is read before any further
  // system call could replace it.
  class Missing : public Dialog {
   public:
    Missing() : Dialog(4242, nullptr) {}
  } dialog;
  EXPECT_EQ(dialog.runModal(), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(dialog.handle, nullptr);
}

TEST_F(DialogRun, EndWithoutAWindowOnlyStoresTheResult) {
  ProbeDialog dialog(nullptr);
  // runModal is not called here, so the test marks the dialog as modal by hand before ending it.
  dialog.modal = true;
  dialog.end(9);
  EXPECT_EQ(dialog.result, 9);
  EXPECT_EQ(dialog.handle, nullptr);
}

}  // namespace
