// Buttons: what a click is (mouse, Space, BM_CLICK), what it does to the
// check state, what the parent hears, and the answers to the dialog manager.
#include <gtest/gtest.h>

#include <vector>

#include "ControlParent.h"
#include "tests/support/Wine.h"

namespace {

const int buttonId = 21;

// The last mouse and the last Space variant are incomplete gestures, which must not count as
// clicks.
enum class Press { bmClick, mouse, mouseUpOutside, space, spaceUpOnly };

// The messages are sent, not posted, so the whole gesture has been handled when this returns and
// no message loop is needed.
void press(HWND button, Press how) {
  switch (how) {
    case Press::bmClick:
      SendMessageA(button, BM_CLICK, 0, 0);
      break;
    case Press::mouse:
      SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
      SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
      break;
    case Press::mouseUpOutside:
      SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
      // Only x changes: 500 is meant to lie beyond the button's right edge, so the button is let
      // go without a click.
      SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(500, 2));
      break;
    case Press::space:
      SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
      SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
      break;
    case Press::spaceUpOnly:
      // Without the key down the button was never pushed, so the key up has nothing to complete.
      SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
      break;
  }
}

// One gesture on one kind of button. checkBefore is set with BM_SETCHECK before the gesture and
// checkAfter is read back after it.
struct ClickCase {
  const char* name;
  DWORD style;
  Press how;
  LRESULT checkBefore;
  int clicks;  // BN_CLICKED notifications expected
  LRESULT checkAfter;
};

// Only the automatic check box changes its own state. For "auto check box unchecks" the box starts
// at BST_CHECKED, the mouse goes down and up inside it, the parent hears one BN_CLICKED and the
// state reads BST_UNCHECKED.
TEST(ButtonTest, ClicksNotifyTheParentAndToggleAutomaticCheckBoxes) {
  const ClickCase cases[] = {
      {"BM_CLICK on a push button", BS_PUSHBUTTON, Press::bmClick, BST_UNCHECKED, 1, BST_UNCHECKED},
      {"mouse click on the default button", BS_DEFPUSHBUTTON, Press::mouse, BST_UNCHECKED, 1, BST_UNCHECKED},
      {"released outside: no click", BS_PUSHBUTTON, Press::mouseUpOutside, BST_UNCHECKED, 0, BST_UNCHECKED},
      {"Space clicks on key up", BS_PUSHBUTTON, Press::space, BST_UNCHECKED, 1, BST_UNCHECKED},
      {"Space up without down: no click", BS_PUSHBUTTON, Press::spaceUpOnly, BST_UNCHECKED, 0, BST_UNCHECKED},
      {"auto check box checks", BS_AUTOCHECKBOX, Press::bmClick, BST_UNCHECKED, 1, BST_CHECKED},
      {"auto check box unchecks", BS_AUTOCHECKBOX, Press::mouse, BST_CHECKED, 1, BST_UNCHECKED},
      {"auto check box by Space", BS_AUTOCHECKBOX, Press::space, BST_UNCHECKED, 1, BST_CHECKED},
      {"auto check box released outside", BS_AUTOCHECKBOX, Press::mouseUpOutside, BST_UNCHECKED, 0, BST_UNCHECKED},
      {"plain check box leaves its state to the owner", BS_CHECKBOX, Press::bmClick, BST_CHECKED, 1, BST_CHECKED},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlParent parent;
    HWND button = parent.add("BUTTON", "b", c.style, buttonId);
    SendMessageA(button, BM_SETCHECK, static_cast<WPARAM>(c.checkBefore), 0);
    // Empties the list first, so that the next take holds only what the gesture caused.
    parent.take();
    press(button, c.how);
    // Builds the expected list from the count: 0 gives an empty list, 1 gives the single entry
    // {21, BN_CLICKED}. Comparing whole lists also catches a doubled click or a stray focus
    // notification.
    EXPECT_EQ(parent.take(), std::vector<Notification>(static_cast<size_t>(c.clicks), Notification{buttonId, BN_CLICKED}));
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), c.checkAfter);
    // BM_GETSTATE also carries the check and focus bits, so the pushed bit is masked out before
    // comparing.
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "released after the press";
  }
}

TEST(ButtonTest, ClickNotificationNamesTheButton) {
  ControlParent parent;
  HWND button = parent.add("BUTTON", "b", BS_PUSHBUTTON, buttonId);
  SendMessageA(button, BM_CLICK, 0, 0);
  // Compares the window handle, since an identifier alone could belong to several controls.
  EXPECT_EQ(parent.lastSender(), button);
}

TEST(ButtonTest, DisabledButtonIgnoresBmClick) {
  // Wine clicks a disabled button on BM_CLICK; a user cannot click a disabled
  // window (EnableWindow), and BM_CLICK stands for the user's click.
  if (Wine::isHost()) GTEST_SKIP() << "Wine sends BN_CLICKED for BM_CLICK on a disabled button";
  ControlParent parent;
  // An automatic check box shows a wrongly accepted click twice: as a notification and as a
  // changed check state.
  HWND button = parent.add("BUTTON", "b", BS_AUTOCHECKBOX | WS_DISABLED, buttonId);
  SendMessageA(button, BM_CLICK, 0, 0);
  EXPECT_TRUE(parent.take().empty());
  EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

struct CheckCase {
  DWORD style;
  WPARAM set;
  LRESULT got;
};

// A two-state box turns any nonzero value into checked, so both BST_INDETERMINATE and 7 read back
// as BST_CHECKED, while the three-state box keeps BST_INDETERMINATE. Push buttons have no check
// state and stay at BST_UNCHECKED.
TEST(ButtonTest, SetCheckKeepsToTheStatesTheButtonHas) {
  const CheckCase cases[] = {
      {BS_AUTOCHECKBOX, BST_CHECKED, BST_CHECKED},       {BS_AUTOCHECKBOX, BST_UNCHECKED, BST_UNCHECKED},
      {BS_AUTOCHECKBOX, BST_INDETERMINATE, BST_CHECKED}, {BS_AUTOCHECKBOX, 7, BST_CHECKED},
      {BS_AUTO3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
      {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},       {BS_DEFPUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
  };
  ControlParent parent;
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << ", set " << c.set);
    HWND button = parent.add("BUTTON", "b", c.style, buttonId);
    EXPECT_EQ(SendMessageA(button, BM_SETCHECK, c.set, 0), 0);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), c.got);
    EXPECT_TRUE(parent.take().empty()) << "BM_SETCHECK notifies nobody";
    // The cases share one parent and one identifier, so each button goes before the next is added.
    DestroyWindow(button);
  }
}

// The dialog manager uses these codes to find the default button and move that role with the
// focus. Check boxes answer plain DLGC_BUTTON, as they can never be the default.
TEST(ButtonTest, AnswersTheDialogManager) {
  const struct {
    DWORD style;
    LRESULT code;
  } cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_AUTOCHECKBOX, DLGC_BUTTON},
      {BS_CHECKBOX, DLGC_BUTTON},
  };
  ControlParent parent;
  for (const auto& c : cases) {
    HWND button = parent.add("BUTTON", "b", c.style, buttonId);
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
    DestroyWindow(button);
  }
}

TEST(ButtonTest, SetStyleMovesTheDefaultAndKeepsTheOtherStyles) {
  ControlParent parent;
  // BS_NOTIFY and WS_TABSTOP lie outside the type bits and serve as witnesses: the style sent next
  // contains neither, yet both must survive.
  HWND button = parent.add("button", "b", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP, buttonId);
  SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  DWORD style = static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE));
  // Button types are numbers within BS_TYPEMASK, not separate flags: BS_DEFPUSHBUTTON is 1 and
  // BS_AUTOCHECKBOX is 3, so testing a single bit would confuse them.
  EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(style & (BS_NOTIFY | WS_TABSTOP | WS_CHILD), static_cast<DWORD>(BS_NOTIFY | WS_TABSTOP | WS_CHILD));
  // The dialog code must follow the new style at once, in both directions, or the dialog manager
  // would see two defaults or none.
  EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  SendMessageA(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

TEST(ButtonTest, StateShowsPushedWhileHeldAndFocusAfterAClick) {
  ControlParent parent;
  HWND button = parent.add("BUTTON", "b", BS_PUSHBUTTON, buttonId);
  SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_NE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  EXPECT_TRUE(parent.take().empty()) << "the click waits for the key to come up";
  SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);

  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_EQ(GetFocus(), button) << "pressing the mouse on a button focuses it";
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & (BST_PUSHED | BST_FOCUS), BST_PUSHED | BST_FOCUS);
  // Releases the mouse first, so that the pushed bit seen next can come only from BM_SETSTATE.
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  // BM_SETSTATE sets and clears the pushed look by itself, with no key or mouse message behind it.
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  EXPECT_NE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  SendMessageA(button, BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST(ButtonTest, NotifyStyleReportsFocus) {
  ControlParent parent;
  HWND button = parent.add("BUTTON", "b", BS_PUSHBUTTON | BS_NOTIFY, buttonId);
  // This button lacks BS_NOTIFY, so gaining the focus goes unreported and the expected list has
  // two entries, not three.
  HWND other = parent.add("BUTTON", "o", BS_PUSHBUTTON, buttonId + 1);
  SetFocus(button);
  // Moving the focus on is what makes the first button lose it, which gives BN_KILLFOCUS after
  // BN_SETFOCUS.
  SetFocus(other);
  EXPECT_EQ(parent.take(), (std::vector<Notification>{{buttonId, BN_SETFOCUS}, {buttonId, BN_KILLFOCUS}}));
}

}  // namespace
