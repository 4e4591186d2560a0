// The active window and the focus of a thread, and where activation goes
// when the active window is hidden or destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageLog.h"

namespace {

// Drives real windows of one thread through showing, hiding, activating and destroying, and checks
// who holds activation and focus after each step. The fixture's make() creates the windows and
// remembers them for TearDown, while the shared MessageLog records what they receive, so it is
// cleared before and after each test. A window's role is both its caption and the prefix of its
// log entries.
const char* const activationClass = "Kelvane Activation Test";

class ActivationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { MessageLog::registerClass(activationClass); }
  static void TearDownTestSuite() { UnregisterClassA(activationClass, GetModuleHandleA(nullptr)); }
  void SetUp() override { MessageLog::instance().clear(); }
  void TearDown() override {
    // A test may already have destroyed some of these; DestroyWindow just fails on a handle that
    // is gone.
    for (HWND window : made) DestroyWindow(window);
    MessageLog::instance().clear();
  }

  HWND make(const char* role, DWORD style, HWND owner = nullptr) {
    // The role has to be announced first, because creation messages arrive before CreateWindowExA
    // has returned a handle.
    MessageLog::instance().expectWindow(role);
    HWND window = CreateWindowExA(0, activationClass, role, style, 0, 0, 100, 100, owner, nullptr, nullptr, nullptr);
    made.push_back(window);
    return window;
  }

  std::vector<HWND> made;
};

TEST_F(ActivationTest, SetActiveWindowMovesActivationAndFocus) {
  HWND first = make("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND second = make("second", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(GetActiveWindow(), second) << "showing a window activates it";
  MessageLog::instance().keepOnly({WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS});
  // The list compared below holds the messages of SetActiveWindow alone, so what creating the
  // windows logged must be gone by here.
  MessageLog::instance().entries();

  EXPECT_EQ(SetActiveWindow(first), second);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), first);
  EXPECT_EQ(MessageLog::instance().entries(),
            (std::vector<std::string>{"second WM_NCACTIVATE", "second WM_ACTIVATE", "first WM_NCACTIVATE",
                                      "first WM_ACTIVATE", "second WM_KILLFOCUS", "first WM_SETFOCUS"}));
}

TEST_F(ActivationTest, ActivationPassesToTheOwnerOrTheNextWindow) {
  HWND owner = make("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND popup = make("popup", WS_POPUP | WS_VISIBLE, owner);
  EXPECT_EQ(GetActiveWindow(), popup);
  ShowWindow(popup, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), owner) << "hiding the active window activates its owner";

  HWND other = make("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(GetActiveWindow(), other);
  // The hidden popup is passed over, which leaves the owner.
  DestroyWindow(other);
  EXPECT_EQ(GetActiveWindow(), owner) << "without an owner the next visible window takes over";
  // This destroys the owned popup too, so no window is left to activate.
  DestroyWindow(owner);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

}  // namespace
