// The settings dialog as the terminal draws it: its labels, laid out for a
// proportional font, must still be readable in a grid of character cells.
#include <gtest/gtest.h>

#include "platform/posix/display/CellRenderer.h"
#include "platform/posix/display/ScreenSnapshot.h"
#include "resources/resource.h"
#include "tests/display/DialogFixture.h"

using namespace displaytest;

namespace {

INT_PTR CALLBACK quietProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST(SettingsLayout, LabelsShowWholeAndOnTheRowOfTheirEdits) {
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SETTINGS), nullptr,
                                   quietProcedure, 0);
  ASSERT_NE(dialog, nullptr);
  SetDlgItemTextA(dialog, IDC_SOURCE_EDIT, "/in");
  SetDlgItemTextA(dialog, IDC_MASK_EDIT, "*.txt");
  SetDlgItemTextA(dialog, IDC_SEPARATOR_EDIT, "-");
  ShowWindow(dialog, SW_SHOW);

  win32posix::CellGrid grid = win32posix::CellRenderer::render(win32posix::ScreenSnapshot::take(), 120, 40).grid;

  struct Pair {
    const char* label;
    const char* edit;
  };
  for (const Pair& pair : {Pair{"Source:", "/in"}, Pair{"File mask:", "*.txt"}, Pair{"Separator:", "-"}}) {
    int row = rowWith(grid, pair.label);
    ASSERT_GE(row, 0) << pair.label << " is not shown whole";
    EXPECT_GT(columnOf(grid, row, pair.edit), columnOf(grid, row, pair.label)) << pair.label;
  }
  // The check box's text runs on into the free cells beside it.
  EXPECT_GE(rowWith(grid, "[ ] Delete source files"), 0);
  DestroyWindow(dialog);
}

}  // namespace
