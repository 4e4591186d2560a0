// Decoded terminal input reaching a real dialog through its thread's queue
// and the dialog manager, as a user at the terminal would drive it.
#include <gtest/gtest.h>

#include "platform/posix/display/terminal/InputDecoder.h"
#include "platform/posix/display/InputDelivery.h"
#include "platform/posix/display/terminal/TerminalClicks.h"
#include "tests/display/DialogFixture.h"

using win32posix::InputDecoder;
using win32posix::InputDelivery;
using win32posix::InputEvent;
using namespace displaytest;

namespace {

// Types the bytes as a terminal would send them, then lets the dialog run.
void type(const DialogFixture& fixture, const std::string& bytes) {
  InputDecoder decoder;
  std::vector<InputEvent> events = decoder.feed(bytes);
  for (const InputEvent& e : decoder.flush()) events.push_back(e);
  for (const InputEvent& e : events) InputDelivery::key(e);
  fixture.pump();
}

// Clicks as the terminal hands them on: a cell made a point on the screen, then delivered.
class Mouse {
 public:
  void mouse(const InputEvent& event, const win32posix::RenderedScreen& screen) {
    delivery.pointer(clicks.translate(event, screen));
  }

 private:
  win32posix::TerminalClicks clicks;
  InputDelivery delivery;
};

struct Cell {
  int column;
  int row;
};

Cell cellOf(const win32posix::RenderedScreen& screen, HWND window) {
  for (int r = 0; r < screen.grid.rows(); ++r) {
    for (int c = 0; c < screen.grid.columns(); ++c) {
      if (screen.grid.at(c, r).window == window && !screen.grid.at(c, r).closeBox) return Cell{c, r};
    }
  }
  return Cell{-1, -1};
}

void click(Mouse& mouse, const win32posix::RenderedScreen& screen, int column, int row) {
  InputEvent e;
  e.type = InputEvent::Type::mouse;
  e.column = column;
  e.row = row;
  e.pressed = true;
  mouse.mouse(e, screen);
  e.pressed = false;
  mouse.mouse(e, screen);
}

std::string textOf(HWND window) {
  char buffer[256] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

}  // namespace

TEST(InputDelivery, SendsKeysToTheFocusOfTheTopWindow) {
  DialogFixture fixture;
  SetFocus(fixture.item(sourceEdit));
  EXPECT_EQ(InputDelivery::keyTarget(), fixture.item(sourceEdit));
}

TEST(InputDelivery, TabAndShiftTabMoveTheFocus) {
  DialogFixture fixture;
  SetFocus(fixture.item(sourceEdit));
  type(fixture, "\t");
  EXPECT_EQ(GetFocus(), fixture.item(verifyBox));
  type(fixture, "\x1b[Z");
  EXPECT_EQ(GetFocus(), fixture.item(sourceEdit));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // Shift came up again
}

TEST(InputDelivery, TypesCharactersWithShiftAndUtf8IntoAnEdit) {
  DialogFixture fixture;
  HWND edit = fixture.item(sourceEdit);
  SetFocus(edit);
  type(fixture, "a/B! \xC3\xA9");
  EXPECT_EQ(textOf(edit), "a/B! \xC3\xA9");
  type(fixture, "\x1b[H\x1b[3~");  // Home, Delete
  EXPECT_EQ(textOf(edit), "/B! \xC3\xA9");
  type(fixture, "\x1b[F" "x\x7f\x7fy");  // End, then x, Backspace, Backspace, y
  EXPECT_EQ(textOf(edit), "/B! y");
}

TEST(InputDelivery, EnterEscapeAltLetterAndSpaceDriveTheDialog) {
  DialogFixture fixture;
  SetFocus(fixture.item(sourceEdit));
  type(fixture, "\r");
  type(fixture, "\x1b");
  ASSERT_EQ(fixture.commands.size(), 2u);
  EXPECT_EQ(fixture.commands[0], static_cast<UINT>(IDOK));
  EXPECT_EQ(fixture.commands[1], static_cast<UINT>(IDCANCEL));
  type(fixture, "\x1bv");  // Alt+V: the check box's mnemonic
  EXPECT_EQ(SendMessageA(fixture.item(verifyBox), BM_GETCHECK, 0, 0), BST_CHECKED);
  SetFocus(fixture.item(verifyBox));
  type(fixture, " ");
  EXPECT_EQ(SendMessageA(fixture.item(verifyBox), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST(InputDelivery, AClickGoesToTheControlUnderThePointer) {
  DialogFixture fixture;
  Mouse mouse;
  win32posix::RenderedScreen screen = fixture.render();
  Cell box = cellOf(screen, fixture.item(verifyBox));
  ASSERT_GE(box.row, 0);
  click(mouse, screen, box.column, box.row);
  fixture.pump();
  EXPECT_EQ(SendMessageA(fixture.item(verifyBox), BM_GETCHECK, 0, 0), BST_CHECKED);
  Cell ok = cellOf(screen, fixture.item(IDOK));
  click(mouse, screen, ok.column + 2, ok.row);
  fixture.pump();
  ASSERT_EQ(fixture.commands.size(), 2u);
  EXPECT_EQ(fixture.commands[0], static_cast<UINT>(verifyBox));
  EXPECT_EQ(fixture.commands[1], static_cast<UINT>(IDOK));
}

TEST(InputDelivery, AButtonLeftBeforeItComesUpIsNotClicked) {
  DialogFixture fixture;
  Mouse mouse;
  win32posix::RenderedScreen screen = fixture.render();
  Cell ok = cellOf(screen, fixture.item(IDOK));
  InputEvent e;
  e.type = InputEvent::Type::mouse;
  e.column = ok.column;
  e.row = ok.row;
  e.pressed = true;
  mouse.mouse(e, screen);
  e.row = 0;
  e.pressed = false;
  mouse.mouse(e, screen);
  fixture.pump();
  EXPECT_TRUE(fixture.commands.empty());
}

TEST(InputDelivery, ADisabledControlTakesNoClick) {
  DialogFixture fixture;
  EnableWindow(fixture.item(verifyBox), FALSE);
  Mouse mouse;
  win32posix::RenderedScreen screen = fixture.render();
  Cell box = cellOf(screen, fixture.item(verifyBox));
  click(mouse, screen, box.column, box.row);
  fixture.pump();
  EXPECT_EQ(SendMessageA(fixture.item(verifyBox), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST(InputDelivery, AClickOnTheCloseBoxClosesTheWindow) {
  DialogFixture fixture;
  Mouse mouse;
  win32posix::RenderedScreen screen = fixture.render();
  int column = columnOf(screen.grid, 0, "[x]");
  ASSERT_GT(column, 0);
  click(mouse, screen, column + 1, 0);
  fixture.pump();
  EXPECT_EQ(fixture.closes, 1);
  ASSERT_EQ(fixture.commands.size(), 1u);
  EXPECT_EQ(fixture.commands[0], static_cast<UINT>(IDCANCEL));  // the dialog's answer to WM_CLOSE
}

// Keys typed ahead, before the dialog has read the first of them, follow the
// focus the earlier keys move: Tab then Space ticks the check box that Tab
// reached, not whatever had the focus when the keys arrived.
TEST(InputDelivery, KeysTypedAheadFollowTheFocus) {
  DialogFixture fixture;
  SetFocus(fixture.item(sourceEdit));
  type(fixture, "\t ");
  EXPECT_EQ(GetFocus(), fixture.item(verifyBox));
  EXPECT_EQ(SendMessageA(fixture.item(verifyBox), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(textOf(fixture.item(sourceEdit)), "");
}
