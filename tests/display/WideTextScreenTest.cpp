// The program's dialogs with CJK and emoji names, on the terminal sizes the
// program is used in: every character takes the cells the terminal gives it,
// so each row holds exactly the terminal's width and every frame keeps its
// right edge where it belongs.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/posix/display/ScreenSnapshot.h"
#include "platform/posix/display/terminal/CellRenderer.h"
#include "platform/text/DisplayWidth.h"
#include "platform/text/Utf8.h"
#include "resources/resource.h"
#include "tests/display/DialogFixture.h"

using namespace displaytest;
using win32posix::CellGrid;
using win32posix::DisplayWidth;
using win32posix::Utf8;

namespace {

INT_PTR CALLBACK quietProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

const char* const wideSource = "/home/\u5C71\u7530/\u5199\u771F/\U0001F600\u6691\u4E2D\u304A\u898B\u821E\u3044";
const char* const wideTarget = "/media/\u30D0\u30C3\u30AF\u30A2\u30C3\u30D7/\u5199\u771F.\u304A\u898B\u821E\u3044.txt";
const char* const wideName = "\u5199\u771F/\u590F\u306E\u6D77\U0001F30A\u30D3\u30FC\u30C1\u3067\u904A\u3093\u3060\u65E5.jpg";

struct Size {
  int columns;
  int rows;
};
const Size sizes[] = {{80, 24}, {40, 12}};

std::string rowsOf(const CellGrid& grid) {
  std::string all;
  for (int r = 0; r < grid.rows(); ++r) all += grid.line(r) + "\n";
  return all;
}

// Each row, as the terminal lays out its characters, is as wide as the
// terminal; the window's frame stands on its own right column on every row.
void expectEveryRowInItsCells(const CellGrid& grid, HWND window) {
  SCOPED_TRACE(rowsOf(grid));
  int top = -1;
  int right = -1;
  int bottom = -1;
  for (int r = 0; r < grid.rows(); ++r) {
    EXPECT_EQ(DisplayWidth::of(Utf8::decode(grid.line(r))), grid.columns()) << "row " << r;
    for (int c = 0; c < grid.columns(); ++c) {
      if (grid.at(c, r).window != window) continue;
      if (grid.at(c, r).glyph == U'\u2510') top = r, right = c;
      if (grid.at(c, r).glyph == U'\u2518') bottom = r;
    }
  }
  ASSERT_GE(top, 0) << "no frame";
  ASSERT_GT(bottom, top);
  for (int r = top + 1; r < bottom; ++r) {
    char32_t edge = grid.at(right, r).glyph;
    EXPECT_TRUE(edge == U'\u2502' || edge == U'\u25B2' || edge == U'\u25BC') << "row " << r << " lost its right frame";
    EXPECT_FALSE(grid.at(right, r).tail) << "row " << r;
  }
}

class ProgramDialog {
 public:
  ProgramDialog(int templateId, Size size) : screen(size.columns, size.rows), terminal(size) {
    InitCommonControls();
    window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), nullptr, quietProcedure, 0);
  }
  ~ProgramDialog() { DestroyWindow(window); }
  ProgramDialog(const ProgramDialog&) = delete;
  ProgramDialog& operator=(const ProgramDialog&) = delete;

  CellGrid show() const {
    ShowWindow(window, SW_SHOW);
    return win32posix::CellRenderer::render(win32posix::ScreenSnapshot::take(), terminal.columns, terminal.rows).grid;
  }

  HWND window = nullptr;

 private:
  ScopedScreen screen;
  Size terminal;
};

TEST(WideTextScreen, TheSettingsDialogKeepsItsFrameWithCjkAndEmojiFolders) {
  for (Size size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    ProgramDialog dialog(IDD_SETTINGS, size);
    ASSERT_NE(dialog.window, nullptr);
    SetDlgItemTextA(dialog.window, IDC_SOURCE_EDIT, wideSource);
    SetDlgItemTextA(dialog.window, IDC_DESTINATION_EDIT, wideTarget);
    SetDlgItemTextA(dialog.window, IDC_MASK_EDIT, "\u5199\u771F*.jpg");
    // With the focus in a field its end, and the caret after it, are in view.
    SetFocus(GetDlgItem(dialog.window, IDC_DESTINATION_EDIT));
    SendDlgItemMessageA(dialog.window, IDC_DESTINATION_EDIT, EM_SETSEL, 0x7FFF, 0x7FFF);
    CellGrid grid = dialog.show();
    expectEveryRowInItsCells(grid, dialog.window);
    EXPECT_GE(rowWith(grid, "\u5199\u771F*.jpg"), 0) << rowsOf(grid);
    ASSERT_TRUE(grid.hasCursor);
    EXPECT_FALSE(grid.at(grid.cursorColumn, grid.cursorRow).tail) << "the caret is never half a character";
  }
}

// The progress dialog names the file in hand: a path too long for its row
// loses its middle, and the file's name at its end shows whole.
TEST(WideTextScreen, TheProgressDialogKeepsTheFileNameOfAWidePath) {
  const std::string target = std::string("/media/\u30D0\u30C3\u30AF\u30A2\u30C3\u30D7/") + wideName;
  std::string name = wideName;
  name = name.substr(name.find('/') + 1);
  for (Size size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    ProgramDialog dialog(IDD_PROGRESS, size);
    ASSERT_NE(dialog.window, nullptr);
    SetDlgItemTextA(dialog.window, IDC_SOURCE_PATH, (std::string(wideSource) + "/" + wideName).c_str());
    SetDlgItemTextA(dialog.window, IDC_TARGET_PATH, target.c_str());
    CellGrid grid = dialog.show();
    expectEveryRowInItsCells(grid, dialog.window);
    for (const char* start : {"From", "To"}) {
      int row = rowWith(grid, start);
      ASSERT_GE(row, 0) << "the path loses its start\n" << rowsOf(grid);
      EXPECT_NE(grid.line(row).find(name), std::string::npos) << "the file name is cut\n" << rowsOf(grid);
      // At 80 columns both paths fit whole; at 40 they must lose their middle.
      if (size.columns == 40) {
        EXPECT_NE(grid.line(row).find("\u2026"), std::string::npos) << rowsOf(grid);
      }
    }
  }
}

// A box with wide names in its items: its frame holds, and an item's
// continuation line stands under the item, not at the box's margin.
TEST(WideTextScreen, ABoxOfWideNamesKeepsItsFrameAndItsItemsIndented) {
  const std::string text = std::string("2 files could not be copied:\n    ") + wideName +
                           ": the path is too long for the destination folder\n    " + wideTarget +
                           ": access is denied";
  for (Size size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    ScopedScreen screen(size.columns, size.rows);
    std::thread asker([&] { MessageBoxA(nullptr, text.c_str(), "Kelvane wide box", MB_OK); });
    HWND box = nullptr;
    for (int attempt = 0; attempt < 500 && box == nullptr; ++attempt) {
      HWND found = FindWindowA(nullptr, "Kelvane wide box");
      if (found != nullptr && IsWindowVisible(found)) box = found;
      if (box == nullptr) Sleep(10);
    }
    ASSERT_NE(box, nullptr);
    CellGrid grid(0, 0);
    for (int attempt = 0; attempt < 300; ++attempt) {
      grid = win32posix::CellRenderer::render(win32posix::ScreenSnapshot::take(), size.columns, size.rows).grid;
      if (rowWith(grid, "OK") >= 0) break;
      Sleep(10);
    }
    expectEveryRowInItsCells(grid, box);
    int item = rowWith(grid, "\u5199\u771F/");
    ASSERT_GE(item, 0) << rowsOf(grid);
    int itemColumn = -1;
    for (int c = 0; c < grid.columns() && itemColumn < 0; ++c) {
      if (grid.at(c, item).glyph == U'\u5199') itemColumn = c;
    }
    // The next row goes on with the same item, under it, two cells in: it
    // reads neither as a paragraph of its own nor as the next item.
    int next = item + 1;
    ASSERT_LT(next, grid.rows());
    EXPECT_EQ(grid.at(itemColumn + 1, next).glyph, U' ') << rowsOf(grid);
    EXPECT_NE(grid.at(itemColumn + 2, next).glyph, U' ') << "the item goes on under it\n" << rowsOf(grid);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    asker.join();
  }
}

// A glyph written over half of a wide one leaves no half glyph behind.
TEST(WideTextScreen, WritingOverHalfAWideGlyphBlanksItsOtherHalf) {
  CellGrid grid(6, 1);
  EXPECT_EQ(grid.put(0, 0, U'\u4E2D', 0, nullptr), 2);
  EXPECT_EQ(grid.put(2, 0, U'\u6587', 0, nullptr), 2);
  EXPECT_EQ(grid.line(0), "\u4E2D\u6587  ");
  grid.put(1, 0, U'x', 0, nullptr);  // the right half of the first
  grid.put(2, 0, U'y', 0, nullptr);  // the left half of the second
  EXPECT_EQ(grid.line(0), " xy   ");
  EXPECT_EQ(grid.put(5, 0, U'\u4E2D', 0, nullptr), 2);  // no second cell: a blank
  EXPECT_EQ(grid.line(0), " xy   ");
  grid.put(0, 0, U'e', 0, nullptr);
  EXPECT_EQ(grid.put(1, 0, U'\u0301', 0, nullptr), 0);  // a mark joins the cell before
  EXPECT_EQ(grid.line(0), "e\u0301xy   ");
}

}  // namespace
