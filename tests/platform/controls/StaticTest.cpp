// Statics: text, and with SS_NOTIFY the clicks and the enabled state told to
// the parent; without it a static lets the mouse through.
#include <gtest/gtest.h>

#include <vector>

#include "ControlParent.h"

namespace {

const int staticId = 31;

TEST(StaticTest, NotifyStyleReportsClicksAndEnabling) {
  ControlParent parent;
  HWND label = parent.add("STATIC", "label", SS_LEFT | SS_NOTIFY, staticId);
  SendMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(parent.take(), (std::vector<Notification>{{staticId, STN_CLICKED}})) << "the click is on button down";
  SendMessageA(label, WM_LBUTTONUP, 0, 0);
  EXPECT_TRUE(parent.take().empty());
  SendMessageA(label, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
  EXPECT_EQ(parent.take(), (std::vector<Notification>{{staticId, STN_DBLCLK}}));
  EnableWindow(label, FALSE);
  EnableWindow(label, TRUE);
  EXPECT_EQ(parent.take(), (std::vector<Notification>{{staticId, STN_DISABLE}, {staticId, STN_ENABLE}}));
  EXPECT_EQ(SendMessageA(label, WM_NCHITTEST, 0, 0), HTCLIENT);
}

TEST(StaticTest, WithoutNotifyStyleItTellsNothingAndIsTransparent) {
  ControlParent parent;
  HWND label = parent.add("static", "label", SS_LEFT, staticId);
  SendMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageA(label, WM_LBUTTONUP, 0, 0);
  EnableWindow(label, FALSE);
  EXPECT_TRUE(parent.take().empty());
  EXPECT_EQ(SendMessageA(label, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
}

TEST(StaticTest, DisabledLabelKeepsItsTextAndAnswersTheDialogManager) {
  ControlParent parent;
  HWND label = parent.add("STATIC", "www.example.org", WS_DISABLED | WS_GROUP | SS_NOTIFY, staticId);
  EXPECT_FALSE(IsWindowEnabled(label));
  char text[32] = {};
  EXPECT_EQ(GetWindowTextA(label, text, sizeof text), 15);
  EXPECT_STREQ(text, "www.example.org");
  EXPECT_EQ(SendMessageA(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Copying:")), TRUE);
  EXPECT_EQ(GetWindowTextLengthA(label), 8);
  EXPECT_EQ(SendMessageA(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

// A path static only draws its text cut in the middle: the text itself, which
// the progress dialog's tests and the window-text reader read back, stays
// whole, shown or not, and the style stays the static's.
TEST(StaticTest, PathEllipsisKeepsTheWholeTextAndItsStyle) {
  ControlParent parent;
  HWND path = parent.add("STATIC", "", SS_LEFT | SS_PATHELLIPSIS, staticId, 40, 12);
  const char whole[] = "C:\\a rather long folder\\and another one\\the file.txt";
  ASSERT_TRUE(SetWindowTextA(path, whole));
  ShowWindow(path, SW_SHOW);
  char text[128] = {};
  EXPECT_EQ(GetWindowTextA(path, text, sizeof text), static_cast<int>(sizeof whole - 1));
  EXPECT_STREQ(text, whole);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(path, GWL_STYLE)) & SS_ELLIPSISMASK, static_cast<DWORD>(SS_PATHELLIPSIS));
}

}  // namespace
