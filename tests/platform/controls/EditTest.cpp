// Single-line edits: what typing and the editing keys do to the text and the
// selection, what the parent hears, the selection messages, the limit, and
// the scrolling that keeps the caret in view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlParent.h"
#include "tests/support/PosixOnly.h"

namespace {

const int editId = 41;

struct Input {
  UINT message;
  WPARAM code;
};

// The parameter is unsigned so that a byte such as 0xC3 arrives as 195 and is not sign-extended
// into a huge WPARAM.
Input ch(unsigned char c) { return {WM_CHAR, c}; }
Input key(WPARAM virtualKey) { return {WM_KEYDOWN, virtualKey}; }
// Sent as a character, since an edit deletes backwards on WM_CHAR; Delete, by contrast, is a
// WM_KEYDOWN.
const Input backspace{WM_CHAR, VK_BACK};

std::string textOf(HWND window) {
  char buffer[256] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

std::pair<DWORD, DWORD> selectionOf(HWND edit) {
  // 99 lies past the end of the texts selected in here, so a position the edit failed to fill in
  // cannot pass for a real one.
  DWORD start = 99, end = 99;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

// One run of inputs on a fresh edit. The caret sits at selectTo and the anchor at selectFrom, so
// selectFrom may be the larger: 4, 2 selects the same characters as 2, 4 but leaves the caret at
// 2. The expected selection is in the order EM_GETSEL gives, the smaller position first.
struct TypingCase {
  const char* name;
  const char* text;
  int selectFrom, selectTo;
  WPARAM limit;  // 0: the default
  std::vector<Input> inputs;
  const char* expectedText;
  std::pair<DWORD, DWORD> expectedSelection;
  std::vector<int> heard;  // the notification codes, in order
};

// Each change is told as EN_UPDATE, then EN_CHANGE.
std::vector<int> changes(int count) {
  std::vector<int> codes;
  // changes(2) gives EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, and changes(0) an empty list,
  // which stands for a silent parent.
  for (int i = 0; i < count; ++i) codes.insert(codes.end(), {EN_UPDATE, EN_CHANGE});
  return codes;
}

const std::vector<int> refused{EN_MAXTEXT, EN_UPDATE, EN_CHANGE};

// Takes the first list by value, so the named constants it is used with stay as they are.
// changes(2) + refused makes seven codes: two accepted characters, then one refused.
std::vector<int> operator+(std::vector<int> first, const std::vector<int>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST(EditTest, TypingAndEditingKeys) {
  // The arrow cases show where the caret is: after 1, 3 it is at 3, so Left ends at 2, while after
  // 3, 1 it is at 1, so Right ends at 2 as well. Up and Down count as single steps, so Up, Down,
  // Down from 2 passes 1 and 2 and ends at 3.
  const TypingCase cases[] = {
      {"typing into an empty edit", "", 0, 0, 0, {ch('a'), ch('b'), ch('c')}, "abc", {3, 3}, changes(3)},
      {"typing replaces the selection", "abcdef", 1, 3, 0, {ch('X')}, "aXdef", {2, 2}, changes(1)},
      {"Backspace deletes before the caret", "abc", 3, 3, 0, {backspace}, "ab", {2, 2}, changes(1)},
      {"Backspace deletes the selection", "abcdef", 1, 4, 0, {backspace}, "aef", {1, 1}, changes(1)},
      {"Backspace at the start changes nothing", "abc", 0, 0, 0, {backspace}, "abc", {0, 0}, changes(0)},
      {"Delete deletes after the caret", "abc", 1, 1, 0, {key(VK_DELETE)}, "ac", {1, 1}, changes(1)},
      {"Delete deletes the selection", "abcdef", 4, 2, 0, {key(VK_DELETE)}, "abef", {2, 2}, changes(1)},
      {"Delete at the end changes nothing", "abc", 3, 3, 0, {key(VK_DELETE)}, "abc", {3, 3}, changes(0)},
      {"Home, then typing", "bc", 2, 2, 0, {key(VK_HOME), ch('a')}, "abc", {1, 1}, changes(1)},
      {"End, then typing", "ab", 0, 0, 0, {key(VK_END), ch('c')}, "abc", {3, 3}, changes(1)},
      {"Left drops the selection and moves on from the caret", "abcdef", 1, 3, 0, {key(VK_LEFT)}, "abcdef", {2, 2}, changes(0)},
      {"Right from a selection made backwards", "abcdef", 3, 1, 0, {key(VK_RIGHT)}, "abcdef", {2, 2}, changes(0)},
      {"Left at the start stays", "ab", 0, 0, 0, {key(VK_LEFT)}, "ab", {0, 0}, changes(0)},
      {"Right at the end stays", "ab", 2, 2, 0, {key(VK_RIGHT)}, "ab", {2, 2}, changes(0)},
      {"Up and Down move like Left and Right", "abc", 2, 2, 0, {key(VK_UP), key(VK_DOWN), key(VK_DOWN)}, "abc", {3, 3}, changes(0)},
      {"control characters are not typed", "ab", 2, 2, 0, {ch('\t'), ch('\r'), ch(0x1B)}, "ab", {2, 2}, changes(0)},
      {"bytes above 0x7F are typed as they come", "", 0, 0, 0, {ch(0xC3), ch(0xA9)}, "\xC3\xA9", {2, 2}, changes(2)},
      // Wine reports a change for a refused character too, though the text stays.
      {"the limit refuses a character", "abc", 3, 3, 3, {ch('d')}, "abc", {3, 3}, refused},
      {"typing over the selection at the limit", "abc", 0, 3, 3, {ch('x')}, "x", {1, 1}, changes(1)},
      {"filling up to the limit", "", 0, 0, 2, {ch('a'), ch('b'), ch('c')}, "ab", {2, 2}, changes(2) + refused},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlParent parent;
    HWND edit = parent.add("EDIT", c.text, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, editId);
    // Zero must not be sent on: EM_LIMITTEXT with 0 raises the limit to its maximum and does not
    // leave the default, as LimitDefaultsAndZero shows.
    if (c.limit != 0) SendMessageA(edit, EM_LIMITTEXT, c.limit, 0);
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.selectFrom), c.selectTo);
    // Drops whatever the setup caused, so that the list compared below comes from the inputs
    // alone.
    parent.take();
    for (const Input& input : c.inputs) SendMessageA(edit, input.message, input.code, 0);
    std::vector<Notification> expected;
    for (int code : c.heard) expected.push_back({editId, code});
    // Must be read before anything else is sent that could notify. The comparison covers order and
    // number as well as the codes, so an extra EN_CHANGE fails the case.
    EXPECT_EQ(parent.take(), expected);
    EXPECT_EQ(textOf(edit), c.expectedText);
    EXPECT_EQ(selectionOf(edit), c.expectedSelection);
  }
}

struct SelectionCase {
  WPARAM start;
  LPARAM end;
  std::pair<DWORD, DWORD> expected;
};

// Each position is clamped to the six characters first and the two are put in order after that.
// For 4, 100 the end becomes 6; for -5, 2 the start becomes 6 and the pair is then turned round to
// 2, 6.
TEST(EditTest, SetSelectionOrdersAndClampsPositions) {
  // Positions are unsigned, so -1 (or any negative value) as the end, and a
  // negative start other than -1, stand for the end of the text.
  const SelectionCase cases[] = {
      {1, 3, {1, 3}},   {3, 1, {1, 3}},   {0, -1, {0, 6}},   {2, -1, {2, 6}},
      {4, 100, {4, 6}}, {static_cast<WPARAM>(-5), 2, {2, 6}}, {6, 6, {6, 6}},
  };
  ControlParent parent;
  HWND edit = parent.add("EDIT", "abcdef", ES_AUTOHSCROLL, editId);
  // One edit serves all the cases, since each EM_SETSEL replaces the selection before it.
  for (const SelectionCase& c : cases) {
    SendMessageA(edit, EM_SETSEL, c.start, c.end);
    EXPECT_EQ(selectionOf(edit), c.expected) << "EM_SETSEL " << static_cast<long long>(c.start) << ", " << c.end;
  }
  EXPECT_TRUE(parent.take().empty()) << "selecting is no change";
}

// The two halves differ only in the direction of the selection: made as 1, 3 it collapses to the
// caret at 3, made as 3, 1 to the caret at 1. The end given along with -1 plays no part, so the 5
// does not show in the result.
TEST(EditTest, StartOfMinusOneDropsTheSelectionAtTheCaret) {
  ControlParent parent;
  HWND edit = parent.add("EDIT", "abcdef", ES_AUTOHSCROLL, editId);
  SendMessageA(edit, EM_SETSEL, 1, 3);
  SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(selectionOf(edit), (std::pair<DWORD, DWORD>{3, 3}));
  SendMessageA(edit, EM_SETSEL, 3, 1);
  SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 5);
  EXPECT_EQ(selectionOf(edit), (std::pair<DWORD, DWORD>{1, 1}));
}

TEST(EditTest, GetSelectionAnswersBothWays) {
  ControlParent parent;
  HWND edit = parent.add("EDIT", "abcdef", ES_AUTOHSCROLL, editId);
  SendMessageA(edit, EM_SETSEL, 4, 2);
  // The answer packs both positions, the start 2 in the low word and the end 4 in the high word.
  // Either pointer may be null, and the answer stays the same.
  EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELRESULT(2, 4));
  DWORD start = 0;
  EXPECT_EQ(SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0), MAKELRESULT(2, 4));
  EXPECT_EQ(start, 2u);
}

TEST(EditTest, SetTextReportsAChangeAndPutsTheCaretFirst) {
  ControlParent parent;
  HWND edit = parent.add("EDIT", "", ES_AUTOHSCROLL, editId);
  // Shorter than the nine characters set below, so the text could not pass whole if the limit
  // applied to it.
  SendMessageA(edit, EM_LIMITTEXT, 3, 0);
  EXPECT_TRUE(parent.take().empty());
  EXPECT_EQ(SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("C:\\source")), TRUE);
  EXPECT_EQ(parent.take(), (std::vector<Notification>{{editId, EN_UPDATE}, {editId, EN_CHANGE}}));
  EXPECT_EQ(textOf(edit), "C:\\source") << "the limit binds the user, not WM_SETTEXT";
  EXPECT_EQ(GetWindowTextLengthA(edit), 9);
  EXPECT_EQ(selectionOf(edit), (std::pair<DWORD, DWORD>{0, 0}));
  // A null text empties the edit.
  SendMessageA(edit, WM_SETTEXT, 0, 0);
  EXPECT_EQ(textOf(edit), "");
}

TEST(EditTest, CreationTextIsNoChange) {
  ControlParent parent;
  // Text given at creation is there at once, with the caret before it and not after it.
  HWND edit = parent.add("EDIT", "prefilled", ES_AUTOHSCROLL, editId);
  EXPECT_EQ(textOf(edit), "prefilled");
  EXPECT_EQ(selectionOf(edit), (std::pair<DWORD, DWORD>{0, 0}));
}

TEST(EditTest, LimitDefaultsAndZero) {
  ControlParent parent;
  HWND edit = parent.add("EDIT", "", ES_AUTOHSCROLL, editId);
  // The documentation gives 32767 as the default; Windows and Wine answer 30000.
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 30000);
  SendMessageA(edit, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 5);
  // Zero means as much as possible, not that nothing may be typed.
  SendMessageA(edit, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST(EditTest, AnswersTheDialogManagerAndReportsFocus) {
  ControlParent parent;
  HWND edit = parent.add("EDIT", "", ES_AUTOHSCROLL, editId);
  HWND other = parent.add("BUTTON", "b", BS_PUSHBUTTON, editId + 1);
  // With these flags a dialog leaves arrows and characters to the edit and selects its text when
  // Tab reaches it. Tab and Enter are not asked for and stay with the dialog.
  EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
  SetFocus(edit);
  // Moving the focus to the button makes the edit report the loss. The button reports no focus of
  // its own, as it lacks BS_NOTIFY, so the list holds the edit's two codes only.
  SetFocus(other);
  EXPECT_EQ(parent.take(), (std::vector<Notification>{{editId, EN_SETFOCUS}, {editId, EN_KILLFOCUS}}));
}

TEST(EditTest, ScrollsToKeepTheCaretInView) {
  ControlParent parent;
  // Made narrow on purpose. ES_AUTOHSCROLL lets typing go on past the visible width; without it
  // the edit would stop taking characters there.
  HWND edit = parent.add("EDIT", "", ES_AUTOHSCROLL, editId, 60, 20);
  std::string typed(60, 'x');
  for (char c : typed) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
  EXPECT_EQ(textOf(edit), typed);
  // For a single-line edit this message answers the index of the first visible character, not a
  // line. Zero would mean that nothing has scrolled, and 60 that the whole text lies out of view
  // to the left.
  LRESULT firstShown = SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(firstShown, 0) << "60 characters do not fit in 60 pixels";
  EXPECT_LT(firstShown, 60) << "the caret at the end stays in view";
  SendMessageA(edit, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// Shift is read from the thread's key state, as GetKeyState gives it.
class ShiftHeld {
 public:
  // Holds Shift down for as long as the object lives. The whole key table is read and written back
  // so that the other keys keep their state; the high bit, 0x80, is what marks a key as down.
  ShiftHeld() {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
  }
  // Without the release, later tests on this thread would see Shift still down and their arrow
  // keys would extend selections.
  ~ShiftHeld() {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
  }
};

// The first position is the anchor and stays; only the caret at the second moves. From 1, 3 Left
// takes the caret to 2 and leaves 1, 2, while from 2, 4 Home takes it to 0, past the anchor, and
// leaves 0, 2.
TEST(EditTest, ShiftExtendsTheSelectionFromTheAnchor) {
  const struct {
    int from, to;
    WPARAM key;
    std::pair<DWORD, DWORD> expected;
  } cases[] = {
      {2, 2, VK_RIGHT, {2, 3}}, {2, 2, VK_LEFT, {1, 2}}, {1, 3, VK_RIGHT, {1, 4}},
      {1, 3, VK_LEFT, {1, 2}},  {2, 2, VK_END, {2, 6}},  {2, 4, VK_HOME, {0, 2}},
  };
  ControlParent parent;
  HWND edit = parent.add("EDIT", "abcdef", ES_AUTOHSCROLL, editId);
  ShiftHeld shift;
  for (const auto& c : cases) {
    // Sets anchor and caret anew, so no case builds on the one before, though they share an edit.
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.from), c.to);
    SendMessageA(edit, WM_KEYDOWN, c.key, 0);
    EXPECT_EQ(selectionOf(edit), c.expected) << "from " << c.from << ".." << c.to << ", key " << c.key;
  }
  EXPECT_TRUE(parent.take().empty());
}

TEST(EditTest, CaretStepsOverWholeUtf8Characters) {
  // The POSIX layer's ANSI code page is UTF-8; under Windows here it is a
  // single-byte code page, where each byte is a character of its own.
  if (!PosixOnly::available()) GTEST_SKIP() << "the ANSI code page is not UTF-8 here";
  ControlParent parent;
  HWND edit = parent.add("EDIT", "a\xC3\xA9z", ES_AUTOHSCROLL, editId);
  // Positions count bytes: the two-byte character fills 1 and 2, and z starts at 3. Left from 3
  // must therefore land on 1, since 2 would split the character.
  SendMessageA(edit, EM_SETSEL, 3, 3);
  SendMessageA(edit, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(selectionOf(edit), (std::pair<DWORD, DWORD>{1, 1}));
  SendMessageA(edit, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(selectionOf(edit), (std::pair<DWORD, DWORD>{3, 3}));
  SendMessageA(edit, WM_CHAR, VK_BACK, 0);
  EXPECT_EQ(textOf(edit), "az");
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\xC3\xA9"));
  // WM_SETTEXT has put the caret at 0, so this one key press has to remove both bytes.
  SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(textOf(edit), "");
}

}  // namespace
