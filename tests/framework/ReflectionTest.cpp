/*
 * Sends owner-drawing, notification and colour messages to a real parent window and checks who is
 * asked: the control's reflected handler, the parent's own handler or the parent's default
 * procedure. SendMessageA returns only when the message has been processed, so the events can be
 * read right after it. Parent and control serve all rows of a test, so each row clears both event
 * lists and sets its answers before it sends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/HandleMap.h"
#include "tests/framework/RecordingWindow.h"
#include "tests/framework/TestWindows.h"

namespace {
constexpr int boundId = 101;
constexpr int unboundId = 102;
constexpr int missingId = 999;

// A parent with one child control bound to an object and one that is not.
class ReflectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parent comes first because both children are created inside it.
    parentWindow = testWindows::createFrameworkWindow(&parent);
    ASSERT_NE(parentWindow, nullptr);
    boundWindow = testWindows::createFrameworkWindow(&control, parentWindow, boundId);
    unboundWindow = testWindows::createForeignWindow(parentWindow, unboundId);
    ASSERT_NE(boundWindow, nullptr);
    ASSERT_NE(unboundWindow, nullptr);
    // Creating the windows has already sent messages, whose events must not count in the tests.
    parent.events.clear();
    control.events.clear();
  }
  // Destroying the parent destroys both children with it, while the two RecordingWindow members
  // still exist to receive the last messages.
  void TearDown() override { DestroyWindow(parentWindow); }

  RecordingWindow parent;
  RecordingWindow control;
  HWND parentWindow = nullptr;
  HWND boundWindow = nullptr;
  HWND unboundWindow = nullptr;
};

// controlTakes sets what the control answers; controlAsked and parentAsked are what the row
// expects.
struct OwnerDrawing {
  const char* what;
  UINT message;
  int controlId;
  bool controlTakes;
  bool controlAsked;
  bool parentAsked;
};
}  // namespace

TEST_F(ReflectionTest, OwnerDrawingGoesToTheBoundControlFirst) {
  const std::vector<OwnerDrawing> cases = {
      {"draw, bound control takes it", WM_DRAWITEM, boundId, true, true, false},
      {"draw, bound control declines", WM_DRAWITEM, boundId, false, true, true},
      {"draw, unbound control", WM_DRAWITEM, unboundId, true, false, true},
      {"draw, no such control", WM_DRAWITEM, missingId, true, false, true},
      {"measure, bound control takes it", WM_MEASUREITEM, boundId, true, true, false},
      {"measure, bound control declines", WM_MEASUREITEM, boundId, false, true, true},
      {"measure, unbound control", WM_MEASUREITEM, unboundId, true, false, true},
      {"measure, no such control", WM_MEASUREITEM, missingId, true, false, true},
  };
  // Both records stay zeroed, so the control's id reaches the parent through wParam alone.
  DRAWITEMSTRUCT drawItem{};
  MEASUREITEMSTRUCT measureItem{};
  for (const OwnerDrawing& drawing : cases) {
    SCOPED_TRACE(drawing.what);
    bool draw = drawing.message == WM_DRAWITEM;
    const char* own = draw ? "onDrawItem" : "onMeasureItem";
    const char* reflected = draw ? "onDrawItemReflected" : "onMeasureItemReflected";
    LPARAM item = draw ? reinterpret_cast<LPARAM>(&drawItem) : reinterpret_cast<LPARAM>(&measureItem);
    parent.events.clear();
    control.events.clear();
    // The parent accepts in every row, which is why its default procedure must never see the
    // message.
    parent.flagAnswer = true;
    control.flagAnswer = drawing.controlTakes;

    // The result is 0 no matter which of the two took the message, since their flags supply no
    // value.
    EXPECT_EQ(SendMessageA(parentWindow, drawing.message, static_cast<WPARAM>(drawing.controlId), item), 0);

    EXPECT_EQ(control.countOf(reflected), drawing.controlAsked ? 1 : 0);
    EXPECT_EQ(parent.countOf(own), drawing.parentAsked ? 1 : 0);
    // The parent must get its own handler, not the reflected one, even when the control has
    // declined.
    EXPECT_EQ(parent.countOf(reflected), 0);
    EXPECT_EQ(parent.defaultedCount(drawing.message), 0);
    if (drawing.controlAsked) {
      const RecordingWindow::Event& call = control.events[static_cast<size_t>(control.positionOf(reflected))];
      // The reflected call gets the control's id and the very record address that was sent to the
      // parent.
      EXPECT_EQ(call.arguments, (std::vector<uint64_t>{static_cast<uint64_t>(boundId), argument(item)}));
    }
  }
}

struct Notification {
  const char* what;
  bool fromBound;
  LRESULT controlValue;
  LRESULT parentValue;
  LRESULT expected;
  bool parentAsked;
  // Expected only when both handlers produce 0, since either nonzero value ends the search.
  bool reachesDefault;
};

// The sending control's nonzero value settles the message; its 0 hands the
// value and the decision to the parent.
TEST_F(ReflectionTest, NotificationGoesToTheSendingControlFirst) {
  // With 5 from the control and 9 from the parent the result is 5 and the parent is not asked;
  // with 0 from the control it is 9. In the last row the control's 5 must not appear, because
  // another window sent the notification.
  const std::vector<Notification> cases = {
      {"bound control produces a value", true, 5, 9, 5, false, false},
      {"bound control produces 0, parent a value", true, 0, 9, 9, true, false},
      {"neither produces a value", true, 0, 0, 0, true, true},
      {"unbound control", false, 5, 9, 9, true, false},
  };
  for (const Notification& notification : cases) {
    SCOPED_TRACE(notification.what);
    parent.events.clear();
    control.events.clear();
    control.valueAnswer = notification.controlValue;
    parent.valueAnswer = notification.parentValue;
    NMHDR header{};
    header.hwndFrom = notification.fromBound ? boundWindow : unboundWindow;
    header.idFrom = static_cast<UINT_PTR>(notification.fromBound ? boundId : unboundId);

    LRESULT result = SendMessageA(parentWindow, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));

    EXPECT_EQ(result, notification.expected);
    // Counted once even when the control answers 0: it is asked before the parent takes over.
    EXPECT_EQ(control.countOf("onNotifyReflected"), notification.fromBound ? 1 : 0);
    EXPECT_EQ(parent.countOf("onNotify"), notification.parentAsked ? 1 : 0);
    EXPECT_EQ(parent.defaultedCount(WM_NOTIFY), notification.reachesDefault ? 1 : 0);
  }
}

// A hand-made WM_NOTIFY without its header goes to the parent alone.
TEST_F(ReflectionTest, NotificationWithoutHeaderGoesToTheParent) {
  parent.valueAnswer = 4;
  control.valueAnswer = 5;
  // wParam still holds the bound control's id, so this also shows that the id alone does not cause
  // reflection.
  EXPECT_EQ(SendMessageA(parentWindow, WM_NOTIFY, boundId, 0), 4);
  EXPECT_EQ(control.countOf("onNotifyReflected"), 0);
  EXPECT_EQ(parent.countOf("onNotify"), 1);
}

// Control colours are for the window that receives them only.
TEST_F(ReflectionTest, ControlColoursAreNotReflected) {
  parent.valueAnswer = 6;
  control.valueAnswer = 8;
  // lParam names the bound control, yet the answer must be the parent's 6; an 8 would mean the
  // control had been asked.
  EXPECT_EQ(SendMessageA(parentWindow, WM_CTLCOLORBTN, 0, reinterpret_cast<LPARAM>(boundWindow)), 6);
  EXPECT_TRUE(control.events.empty());
}
