// The terminal's drawing of real windows, read back from the cell grid.
#include <gtest/gtest.h>

#include <thread>

#include "platform/posix/display/terminal/CellRenderer.h"
#include "platform/posix/user32/windows/WindowTable.h"
#include "tests/display/DialogFixture.h"

using win32posix::Cell;
using win32posix::CellGrid;
using namespace displaytest;

namespace {

// Returns 0xFF, every flag set, when the row lacks the text, so a check that a flag is clear then
// fails instead of passing unnoticed. The offset counts cells from the first character of the
// text.
unsigned char attributesAt(const CellGrid& grid, int row, const std::string& text, int offset = 0) {
  int column = columnOf(grid, row, text);
  return column < 0 ? 0xFF : grid.at(column + offset, row).attributes;
}

}  // namespace

TEST(CellRenderer, DrawsTheFrameCaptionAndCloseBox) {
  DialogFixture fixture;
  CellGrid grid = fixture.render().grid;
  // 200 x 100 dialog units are 50 x 12.5 cells; the frame goes round them.
  EXPECT_EQ(grid.at(0, 0).glyph, U'\u250C');
  // The left border takes column 0 and the 50 inner cells columns 1 to 50, so the right corner is
  // at 51. The half row of 12.5 is rounded up: inner rows 1 to 13, bottom border at 14.
  int right = columnOf(grid, 0, "\u2510");
  EXPECT_EQ(right, 51);
  EXPECT_EQ(grid.at(0, 14).glyph, U'\u2514');
  EXPECT_EQ(columnOf(grid, 0, " Copy files "), 2);
  // The three cells of the box begin at 47 and end at 49, which leaves column 50 between it and
  // the corner at 51. The middle cell must carry both the closeBox mark and the dialog's handle,
  // so that the cell alone tells which window it would close.
  int box = columnOf(grid, 0, "[x]");
  EXPECT_EQ(box, right - 4);
  EXPECT_TRUE(grid.at(box + 1, 0).closeBox);
  EXPECT_EQ(grid.at(box + 1, 0).window, fixture.dialog());
}

TEST(CellRenderer, PlacesControlsAtFourByEightDialogUnitsACell) {
  DialogFixture fixture;
  CellGrid grid = fixture.render().grid;
  // The label at (8, 8) units is two cells right and one down from the dialog's corner cell (1, 1).
  EXPECT_EQ(columnOf(grid, 2, "Source:"), 3);
  EXPECT_EQ(grid.at(3, 2).window, fixture.item(sourceLabel));
  int buttons = rowWith(grid, "OK");
  ASSERT_GE(buttons, 0);
  EXPECT_EQ(rowWith(grid, "Cancel"), buttons);
  // The extra 1 is the top border's row, which pushes the dialog's first inner row down to row 1.
  EXPECT_EQ(buttons, 1 + 10);  // y 80 units = 10 cells
}

TEST(CellRenderer, MarksTheDefaultButtonAndTheMnemonic) {
  DialogFixture fixture;
  CellGrid grid = fixture.render().grid;
  int row = rowWith(grid, "Cancel");
  std::string line = grid.line(row);
  EXPECT_NE(line.find("<"), std::string::npos);
  // The default button is drawn between angle brackets and the other one between square ones. OK
  // stands left of Cancel, so the order along the row shows which button got which pair.
  EXPECT_LT(line.find("<"), line.find("OK"));
  EXPECT_LT(line.find(">"), line.find("[ "));
  // "&Source:" shows "Source:" with the S underlined, and the rest not.
  EXPECT_TRUE(attributesAt(grid, 2, "Source:") & Cell::underline);
  EXPECT_FALSE(attributesAt(grid, 2, "Source:", 1) & Cell::underline);
}

TEST(CellRenderer, ShowsTheCheckStateAndDimsDisabledText) {
  DialogFixture fixture;
  EXPECT_GE(rowWith(fixture.render().grid, "[ ] Verify"), 0);
  SendMessageA(fixture.item(verifyBox), BM_SETCHECK, BST_CHECKED, 0);
  // A grid is a picture of one moment, so the changed check state shows only in a new render.
  CellGrid grid = fixture.render().grid;
  EXPECT_GE(rowWith(grid, "[x] Verify"), 0);
  int row = rowWith(grid, "Not now");
  ASSERT_GE(row, 0);
  EXPECT_TRUE(attributesAt(grid, row, "Not now") & Cell::dim);
  EXPECT_FALSE(attributesAt(grid, rowWith(grid, "Verify"), "Verify") & Cell::dim);
}

// The bar is 200 pixels wide and a cell 8, which gives 25 cells. Half of that is 12.5, and the
// expected 12 shows that a partly reached cell stays empty.
TEST(CellRenderer, FillsTheProgressBarToItsPosition) {
  DialogFixture fixture;
  HWND bar = fixture.item(progressBar);
  struct Case {
    int position;
    int filledOf25;
  };
  for (Case c : {Case{0, 0}, Case{50, 12}, Case{100, 25}}) {
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(c.position), 0);
    CellGrid grid = fixture.render().grid;
    int filled = 0;
    int empty = 0;
    for (int r = 0; r < grid.rows(); ++r) {
      for (int col = 0; col < grid.columns(); ++col) {
        // Counting by the owning window keeps block glyphs of other windows out of the sums. The
        // two sums must add up to 25 at each position: the fill moves, but the bar's width
        // doesn't.
        if (grid.at(col, r).window != bar) continue;
        filled += grid.at(col, r).glyph == U'\u2588';
        empty += grid.at(col, r).glyph == U'\u2591';
      }
    }
    EXPECT_EQ(filled, c.filledOf25) << c.position;
    EXPECT_EQ(filled + empty, 25) << c.position;
  }
}

TEST(CellRenderer, ShowsTheFocusInReverseVideo) {
  DialogFixture fixture;
  SetFocus(fixture.item(IDCANCEL));
  CellGrid grid = fixture.render().grid;
  int row = rowWith(grid, "Cancel");
  EXPECT_TRUE(attributesAt(grid, row, "Cancel") & Cell::reverse);
  EXPECT_FALSE(attributesAt(grid, row, "OK") & Cell::reverse);
  // A focused button has no caret, so the reverse video is the only sign of the focus here.
  EXPECT_FALSE(grid.hasCursor);
}

TEST(CellRenderer, PutsTheCursorAtTheCaretAndScrollsALongText) {
  DialogFixture fixture;
  HWND edit = fixture.item(sourceEdit);
  SetFocus(edit);
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEF";  // 42 characters in a 30-cell edit
  SetWindowTextA(edit, text.c_str());
  // Equal start and end select nothing and put the caret behind the last character, which forces
  // the edit to scroll to its end.
  SendMessageA(edit, EM_SETSEL, text.size(), text.size());
  CellGrid grid = fixture.render().grid;
  int row = rowWith(grid, "ABCDEF");
  ASSERT_GE(row, 0);
  EXPECT_EQ(grid.line(row).find("abc"), std::string::npos);
  ASSERT_TRUE(grid.hasCursor);
  EXPECT_EQ(grid.cursorRow, row);
  // The caret belongs in the cell after the final F, six cells on from the A. That cell must still
  // be the edit's own, so at most 29 of its 30 cells can hold text and the start of the alphabet
  // scrolls out of view.
  EXPECT_EQ(grid.cursorColumn, columnOf(grid, row, "ABCDEF") + 6);
  EXPECT_EQ(grid.at(grid.cursorColumn, row).window, edit);
}

TEST(CellRenderer, ShowsTheSelectionOfAFocusedEdit) {
  DialogFixture fixture;
  HWND edit = fixture.item(sourceEdit);
  SetWindowTextA(edit, "h\xC3\xA9llo");  // "héllo": the selection counts characters, not bytes
  SetFocus(edit);
  // The range is in bytes: h takes one, é two and l one, so 0 to 4 covers three characters.
  // Exactly three cells must be reversed, and the caret stands at the end of the selection, three
  // cells from the start.
  SendMessageA(edit, EM_SETSEL, 0, 4);   // "hél"
  CellGrid grid = fixture.render().grid;
  int row = rowWith(grid, "h\xC3\xA9llo");
  ASSERT_GE(row, 0);
  int start = columnOf(grid, row, "h\xC3\xA9llo");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ((grid.at(start + i, row).attributes & Cell::reverse) != 0, i < 3) << i;
  }
  EXPECT_EQ(grid.cursorColumn, start + 3);
}

TEST(CellRenderer, CentresADsCenterDialogOnTheTerminal) {
  {
    // The screen is set in pixels, 8 by 16 for a cell, and before the fixture exists, because
    // DS_CENTER takes effect when the dialog is created. The block ends the lock's life before the
    // fixture makes its windows.
    win32posix::WindowTable::Lock lock;
    win32posix::WindowTable::setScreen(lock, 80 * 8, 25 * 16);
  }
  DialogFixture fixture(DS_CENTER);
  CellGrid grid = fixture.render().grid;
  int row = rowWith(grid, "Copy files");
  ASSERT_GE(row, 0);
  int left = columnOf(grid, row, "\u250C");
  int right = columnOf(grid, row, "\u2510");
  // 52 cells of frame on 80: 14 either side, within a cell of rounding.
  EXPECT_NEAR(left, 79 - right, 1);
  // The frame is 15 rows high on 25, so centring leaves about five rows above it.
  EXPECT_GT(row, 3);
  // The screen size is shared by the whole process, so it's set to 1024 x 768 for the tests that
  // follow. This lock is declared after the fixture and therefore released before the fixture's
  // destructor destroys the dialog.
  win32posix::WindowTable::Lock lock;
  win32posix::WindowTable::setScreen(lock, 1024, 768);
}

TEST(CellRenderer, ScalesADialogLargerThanTheTerminalToFit) {
  DialogFixture fixture;
  // The unscaled frame needs 52 by 15 cells. On 30 by 8 its corners must land on the last column,
  // 29, and the last row, 7, with the buttons still drawn.
  CellGrid grid = fixture.render(30, 8).grid;
  EXPECT_EQ(grid.at(0, 0).glyph, U'\u250C');
  int bottom = -1;
  for (int r = 0; r < grid.rows(); ++r) {
    if (grid.at(0, r).glyph == U'\u2514') bottom = r;
  }
  EXPECT_EQ(bottom, 7);
  EXPECT_EQ(grid.at(29, 0).glyph, U'\u2510');
  EXPECT_GE(rowWith(grid, "Cancel"), 0);
}

TEST(CellRenderer, KeepsATopmostWindowOnTop) {
  // Both dialogs come from the same template position and size, so whichever is on top hides the
  // other's caption. That makes the captions enough to tell the order.
  DialogFixture below(0, "Below");
  DialogFixture topmost(0, "Topmost");
  SetWindowPos(topmost.dialog(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowLongA(topmost.dialog(), GWL_EXSTYLE, GetWindowLongA(topmost.dialog(), GWL_EXSTYLE) | WS_EX_TOPMOST);
  // The other one comes to the top of the z-order, but not over the topmost.
  SetWindowPos(below.dialog(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  CellGrid grid = topmost.render().grid;
  EXPECT_GE(rowWith(grid, "Topmost"), 0);
  EXPECT_LT(rowWith(grid, "Below"), 0);
}

TEST(CellRenderer, DrawsAMessageBoxOfAnotherThread) {
  // MessageBoxA returns only once the box is answered, so it needs a thread of its own while this
  // one looks at the screen.
  std::thread asker([] { MessageBoxA(nullptr, "Disk full", "Kelvane", MB_OKCANCEL | MB_ICONEXCLAMATION); });
  CellGrid grid(0, 0);
  HWND box = nullptr;
  // Polls for about five seconds at most. Waiting for both the text and the last button avoids
  // judging a box that is still being built, and the grid kept is the very one in which both were
  // found.
  for (int attempt = 0; attempt < 500 && box == nullptr; ++attempt) {
    win32posix::RenderedScreen screen = win32posix::CellRenderer::render(win32posix::ScreenSnapshot::take(), 80, 25);
    if (rowWith(screen.grid, "Disk full") >= 0 && rowWith(screen.grid, "Cancel") >= 0) {
      grid = screen.grid;
      box = FindWindowA(nullptr, "Kelvane");
    } else {
      Sleep(10);
    }
  }
  ASSERT_NE(box, nullptr);
  EXPECT_GE(rowWith(grid, "(!)"), 0);
  EXPECT_GE(rowWith(grid, " Kelvane "), 0);
  std::string buttons = grid.line(rowWith(grid, "Cancel"));
  EXPECT_LT(buttons.find("<"), buttons.find("OK"));  // the first button is the default
  // Answers the box as its Cancel button would; without an answer the join would wait forever.
  PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
  asker.join();
}

// Rounding each control out to the cells it touches would make the folder
// browser's OK and Cancel meet (6 dialog units apart, a cell and a half);
// controls set apart in the template keep a free cell between them.
TEST(CellRenderer, KeepsControlsSetApartInTheTemplateApart) {
  std::thread browsing([] {
    BROWSEINFOA description{};
    description.lpszTitle = "Pick a folder";
    // Cancelling makes the browser return null, which is checked on the thread that called it.
    EXPECT_EQ(SHBrowseForFolderA(&description), nullptr);
  });
  CellGrid grid(0, 0);
  HWND browser = nullptr;
  for (int attempt = 0; attempt < 500 && browser == nullptr; ++attempt) {
    win32posix::RenderedScreen screen = win32posix::CellRenderer::render(win32posix::ScreenSnapshot::take(), 80, 25);
    if (rowWith(screen.grid, "Cancel") >= 0) {
      grid = screen.grid;
      browser = FindWindowA(nullptr, "Browse for Folder");
    } else {
      Sleep(10);
    }
  }
  ASSERT_NE(browser, nullptr);
  int row = rowWith(grid, "Cancel");
  std::string line = grid.line(row);
  size_t close = line.find('>');
  ASSERT_NE(close, std::string::npos) << line;
  // The closing bracket of the default OK, one free cell, then the opening bracket of Cancel:
  // touching buttons would give ">[" instead.
  EXPECT_EQ(line.substr(close, 3), "> [") << line;
  PostMessageA(browser, WM_COMMAND, IDCANCEL, 0);
  browsing.join();
}
