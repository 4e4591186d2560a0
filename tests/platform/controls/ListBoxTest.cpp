// List boxes as a folder browser uses them: strings, the selection set by
// code and by the user (keys, clicks), what the parent hears, and the top
// index that follows the selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlParent.h"

namespace {

const int listId = 51;

// Makes a list with the items folder0, folder1 and so on. LB_ADDSTRING answers the index of the
// new item, so the check also proves that an unsorted list appends. Notifications are dropped at
// the end, and the caller starts with an empty record.
HWND filledList(ControlParent& parent, DWORD style, int items) {
  HWND list = parent.add("LISTBOX", "", style, listId, 100, 100);
  for (int i = 0; i < items; ++i) {
    std::string name = "folder" + std::to_string(i);
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str())), i);
  }
  parent.take();
  return list;
}

// Whole items that fit, the same count a back end would show.
int visibleItems(HWND list) {
  RECT client;
  GetClientRect(list, &client);
  // Integer division leaves out an item that shows only in part: a client area 100 high with items
  // 16 high gives 6.
  return static_cast<int>(client.bottom / SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
}

LRESULT selected(HWND list) { return SendMessageA(list, LB_GETCURSEL, 0, 0); }

TEST(ListBoxTest, StringsByIndex) {
  ControlParent parent;
  HWND list = filledList(parent, LBS_NOTIFY, 3);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
  char text[32] = {};
  // The answer is the length without the terminating null, so folder2 gives 7 and the buffer needs
  // room for 8.
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)), 7);
  EXPECT_STREQ(text, "folder2");
  EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 1, 0), 7);
  EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(-2), 0), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("")), 3) << "an empty string is an item";
  EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 3, 0), 0);
  EXPECT_EQ(selected(list), LB_ERR) << "adding selects nothing";
}

// The list grows from b to b, C, then a, b, C. B equals b when case is ignored and goes in before
// it, at index 1, which leaves a, B, b, C and so C at index 3.
TEST(ListBoxTest, SortStyleAddsInOrderWithoutRegardToCase) {
  ControlParent parent;
  HWND list = parent.add("LISTBOX", "", LBS_SORT, listId);
  const struct {
    const char* text;
    LRESULT index;
  } adds[] = {{"b", 0}, {"C", 1}, {"a", 0}, {"B", 1}};
  for (const auto& add : adds) {
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(add.text)), add.index) << add.text;
  }
  char text[8] = {};
  SendMessageA(list, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "C");
}

TEST(ListBoxTest, SetCurSelByCode) {
  const struct {
    WPARAM index;
    LRESULT answer;
    LRESULT selectedAfter;
  } steps[] = {
      {3, 3, 3},
      {50, LB_ERR, 3},  // out of range: the selection stays
      {static_cast<WPARAM>(-1), LB_ERR, LB_ERR},  // -1 clears it and answers LB_ERR, as documented
      {0, 0, 0},
  };
  ControlParent parent;
  HWND list = filledList(parent, LBS_NOTIFY, 12);
  // The steps share one list and must run in this order: the index out of range has to find 3
  // still selected, and -1 has to find something to clear.
  for (const auto& step : steps) {
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, step.index, 0), step.answer) << static_cast<long long>(step.index);
    EXPECT_EQ(selected(list), step.selectedAfter);
  }
  EXPECT_TRUE(parent.take().empty()) << "a selection made by code is not told";
}

TEST(ListBoxTest, TopIndexFollowsTheSelection) {
  ControlParent parent;
  HWND list = filledList(parent, LBS_NOTIFY, 12);
  int visible = visibleItems(list);
  ASSERT_GT(visible, 1);
  // If all 12 items fitted, the list would have nothing to scroll and the top indexes below could
  // not be reached.
  ASSERT_LT(visible, 12);
  SendMessageA(list, LB_SETCURSEL, 11, 0);
  // With 6 items visible, the top is 12 - 6 = 6 and the rows shown are 6 to 11.
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 12 - visible) << "the last item is at the bottom";
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
  // From a top of 0 this item is two rows below the last one in view, so the list scrolls by just
  // two. With 6 visible, item 7 is selected and rows 2 to 7 show.
  SendMessageA(list, LB_SETCURSEL, visible + 1, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 2);
  EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 9, 0), LB_OKAY);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 12 - visible) << "the list does not scroll past its end";
}

// The keys are sent one after another to a new list, and expected is the index selected after the
// last of them.
struct KeyCase {
  const char* name;
  int selectFirst;  // -1: nothing selected
  std::vector<WPARAM> keys;
  LRESULT expected;
};

TEST(ListBoxTest, NavigationKeysMoveTheSelectionAndTellTheParent) {
  ControlParent parent;
  // A throwaway list, made only to measure. The table of cases needs the page size, and that
  // depends on the item height of the system's font.
  HWND probe = filledList(parent, LBS_NOTIFY, 12);
  // A page is one item less than what fits: with 6 visible, Page Down from 1 ends at 6 and Page Up
  // from 11 at 6 too.
  int page = visibleItems(probe) - 1;
  DestroyWindow(probe);
  const KeyCase cases[] = {
      {"Down with nothing selected selects the first", -1, {VK_DOWN}, 0},
      {"Down", 4, {VK_DOWN, VK_DOWN, VK_DOWN}, 7},
      {"Up", 4, {VK_UP}, 3},
      {"Up at the top stays", 0, {VK_UP}, 0},
      {"Down at the bottom stays", 11, {VK_DOWN}, 11},
      {"End", 2, {VK_END}, 11},
      {"Home", 7, {VK_HOME}, 0},
      {"Page Down", 1, {VK_NEXT}, 1 + page},
      {"Page Up", 11, {VK_PRIOR}, 11 - page},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    HWND list = filledList(parent, LBS_NOTIFY, 12);
    if (c.selectFirst >= 0) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(c.selectFirst), 0);
    for (WPARAM key : c.keys) SendMessageA(list, WM_KEYDOWN, key, 0);
    EXPECT_EQ(selected(list), c.expected);
    int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    EXPECT_LE(top, c.expected);
    // Together with the check above this places the selection between the first and the last whole
    // item shown.
    EXPECT_GT(top + visibleItems(list), c.expected) << "the selection is in view";
    // Wine tells every key press, also one that leaves the selection where it was.
    EXPECT_EQ(parent.take(), std::vector<Notification>(c.keys.size(), Notification{listId, LBN_SELCHANGE}));
    // The next case makes another list with the same id, so this one goes first, and anything its
    // end makes it tell is dropped with it.
    DestroyWindow(list);
    parent.take();
  }
}

TEST(ListBoxTest, KeysOnAnEmptyListDoNothing) {
  ControlParent parent;
  HWND list = filledList(parent, LBS_NOTIFY, 0);
  // With no item to select, Down neither moves anything nor sends the LBN_SELCHANGE that it sends
  // on a filled list.
  SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(selected(list), LB_ERR);
  EXPECT_TRUE(parent.take().empty());
}

TEST(ListBoxTest, ClickSelectsAndDoubleClickIsTold) {
  ControlParent parent;
  HWND list = filledList(parent, LBS_NOTIFY, 4);
  // A point one pixel into the third row: with items 16 high, y is 33, and 33 / 16 gives index 2.
  LPARAM onThird = MAKELPARAM(5, SendMessageA(list, LB_GETITEMHEIGHT, 0, 0) * 2 + 1);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, onThird);
  EXPECT_EQ(selected(list), 2);
  EXPECT_EQ(GetFocus(), list);
  // The press already selects and takes the focus, but at this point only the focus is told.
  EXPECT_EQ(parent.take(), (std::vector<Notification>{{listId, LBN_SETFOCUS}}));
  SendMessageA(list, WM_LBUTTONUP, 0, onThird);
  EXPECT_EQ(parent.take(), (std::vector<Notification>{{listId, LBN_SELCHANGE}})) << "told when the button comes up";
  // The double click is told once, and the button coming up after it adds no LBN_SELCHANGE.
  SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, onThird);
  SendMessageA(list, WM_LBUTTONUP, 0, onThird);
  EXPECT_EQ(parent.take(), (std::vector<Notification>{{listId, LBN_DBLCLK}}));
  SendMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(parent.take().empty()) << "Enter belongs to the dialog";
}

TEST(ListBoxTest, ClickBelowTheItemsSelectsNothing) {
  ControlParent parent;
  HWND list = filledList(parent, LBS_NOTIFY, 1);
  // Three item heights down is the fourth row, while the list has only the first. The click still
  // brings the focus, but no selection and no word of one.
  LPARAM below = MAKELPARAM(5, SendMessageA(list, LB_GETITEMHEIGHT, 0, 0) * 3);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, below);
  SendMessageA(list, WM_LBUTTONUP, 0, below);
  EXPECT_EQ(selected(list), LB_ERR);
  EXPECT_EQ(parent.take(), (std::vector<Notification>{{listId, LBN_SETFOCUS}}));
}

TEST(ListBoxTest, WithoutNotifyStyleOnlyFocusIsTold) {
  ControlParent parent;
  // Style 0 leaves out LBS_NOTIFY. The list works as usual, the click selecting item 1 and Down
  // moving on to 2, but selection and double click go untold.
  HWND list = filledList(parent, 0, 3);
  HWND other = parent.add("BUTTON", "b", BS_PUSHBUTTON, listId + 1);
  LPARAM onSecond = MAKELPARAM(5, SendMessageA(list, LB_GETITEMHEIGHT, 0, 0) + 1);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, onSecond);
  SendMessageA(list, WM_LBUTTONUP, 0, onSecond);
  SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, onSecond);
  SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
  SetFocus(other);
  EXPECT_EQ(selected(list), 2);
  EXPECT_EQ(parent.take(), (std::vector<Notification>{{listId, LBN_SETFOCUS}, {listId, LBN_KILLFOCUS}}));
}

// A turn of the wheel, as the system sends it: notches away from the user when positive.
LRESULT turnWheel(HWND list, int delta) {
  // The turn travels as a signed 16-bit number in the high word, so -120 is sent as 0xFF88.
  SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), 0);
  return SendMessageA(list, LB_GETTOPINDEX, 0, 0);
}

// The wheel scrolls the list three lines a notch (the system's default
// setting), half a notch its share of them, never past either end, and
// leaves the selection where it is without a word to the parent.
TEST(ListBoxTest, TheWheelScrollsWithoutSelecting) {
  ControlParent parent;
  HWND list = filledList(parent, LBS_NOTIFY, 20);
  int visible = visibleItems(list);
  ASSERT_GT(visible, 3);
  // Fewer than 14 visible out of 20 lets the top go to 7 at least, so the 6 expected below is not
  // cut short by the end of the list.
  ASSERT_LT(visible, 14);
  // Item 1 scrolls out of view below, which would show up if the list pulled its selection along.
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  parent.take();
  EXPECT_EQ(turnWheel(list, -WHEEL_DELTA), 3) << "towards the user: on down the list";
  EXPECT_EQ(turnWheel(list, -WHEEL_DELTA), 6);
  EXPECT_EQ(turnWheel(list, WHEEL_DELTA), 3);
  // From 3, a line and a half moves one line and keeps the half. The next half notch makes it two
  // whole lines, so the top goes from 4 to 6.
  EXPECT_EQ(turnWheel(list, -WHEEL_DELTA / 2), 4) << "half a notch: a line and a half, one of them now";
  EXPECT_EQ(turnWheel(list, -WHEEL_DELTA / 2), 6) << "the other half with the rest";
  EXPECT_EQ(turnWheel(list, -10 * WHEEL_DELTA), 20 - visible) << "the last item at the bottom, no further";
  EXPECT_EQ(turnWheel(list, 10 * WHEEL_DELTA), 0);
  EXPECT_EQ(selected(list), 1);
  EXPECT_TRUE(parent.take().empty());
}

TEST(ListBoxTest, ResetContentEmptiesTheList) {
  ControlParent parent;
  HWND list = filledList(parent, LBS_NOTIFY, 12);
  // Selecting the last item also scrolls the list, so the checks below show that a reset clears
  // the selection and the top index along with the items.
  SendMessageA(list, LB_SETCURSEL, 11, 0);
  EXPECT_EQ(SendMessageA(list, LB_RESETCONTENT, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(selected(list), LB_ERR);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
  EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("C:\\")), 0);
  EXPECT_EQ(SendMessageA(list, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

}  // namespace
