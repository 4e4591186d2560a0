// The program's own dialogs as the terminal draws them, at the sizes
// terminals come in: their labels, laid out for a proportional font, must
// still be readable in a grid of character cells, and never cover or touch
// the field beside them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/display/terminal/CellRenderer.h"
#include "platform/posix/display/ScreenSnapshot.h"
#include "platform/text/Utf8.h"
#include "resources/resource.h"
#include "tests/display/DialogFixture.h"

using namespace displaytest;

namespace {

INT_PTR CALLBACK quietProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

struct Size {
  int columns;
  int rows;
};

const Size sizes[] = {{80, 24}, {40, 12}, {100, 30}, {200, 60}};

// A dialog of the program's resources, shown on a screen of the size given.
class ProgramDialog {
 public:
  ProgramDialog(int templateId, Size size) : screen(size.columns, size.rows), terminal(size) {
    InitCommonControls();
    window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), nullptr, quietProcedure, 0);
  }
  ~ProgramDialog() { DestroyWindow(window); }
  ProgramDialog(const ProgramDialog&) = delete;
  ProgramDialog& operator=(const ProgramDialog&) = delete;

  win32posix::CellGrid show() const {
    ShowWindow(window, SW_SHOW);
    return win32posix::CellRenderer::render(win32posix::ScreenSnapshot::take(), terminal.columns, terminal.rows).grid;
  }
  // The terminal changes size, and the dialog's thread reads what it was told.
  void resize(Size size) {
    terminal = size;
    ScopedScreen::resize(size.columns, size.rows);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (!IsDialogMessageA(window, &message)) DispatchMessageA(&message);
    }
  }
  // The child whose text this is: the labels have no ids of their own.
  HWND childWithText(const std::string& text) const {
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      char own[256] = {};
      GetWindowTextA(child, own, sizeof own);
      if (text == own) return child;
    }
    return nullptr;
  }

  HWND window = nullptr;

 private:
  ScopedScreen screen;
  Size terminal;
};

// The cells a window drew on a row, from its first to its last, as text.
struct Drawn {
  int first = -1;
  int last = -1;
  std::u32string text;
};

Drawn drawnBy(const win32posix::CellGrid& grid, int row, HWND window) {
  Drawn drawn;
  for (int column = 0; column < grid.columns(); ++column) {
    if (grid.at(column, row).window != window) continue;
    if (drawn.first < 0) drawn.first = column;
    drawn.last = column;
  }
  for (int column = drawn.first; drawn.first >= 0 && column <= drawn.last; ++column) {
    drawn.text.push_back(grid.at(column, row).glyph);
  }
  return drawn;
}

std::u32string trimmed(std::u32string text) {
  while (!text.empty() && text.back() == U' ') text.pop_back();
  return text;
}

// The row where a field shows its text.
int rowOf(const win32posix::CellGrid& grid, HWND field, const std::string& text) {
  for (int row = 0; row < grid.rows(); ++row) {
    if (drawnBy(grid, row, field).text.find(win32posix::Utf8::decode(text)) != std::u32string::npos) return row;
  }
  return -1;
}

struct Pair {
  int dialog;
  const char* label;
  int field;
  const char* text;
};

const Pair pairs[] = {
    {IDD_SETTINGS, "Source:", IDC_SOURCE_EDIT, "/in"},
    {IDD_SETTINGS, "Destination:", IDC_DESTINATION_EDIT, "/out"},
    {IDD_SETTINGS, "File mask:", IDC_MASK_EDIT, "*.txt"},
    {IDD_SETTINGS, "Separator:", IDC_SEPARATOR_EDIT, "-"},
    {IDD_PROGRESS, "From:", IDC_SOURCE_PATH, "/in/a/b.txt"},
    {IDD_PROGRESS, "To:", IDC_TARGET_PATH, "/out/a.b.txt"},
};

// Each field shows its text; the label beside it never runs into the field.
// It shows whole with a free cell before the field where the cells allow;
// short of that it drops its colon, then the free cell, and only a label
// that is still too long is cut, marked, using the cells up to the field.
void expectLabelBesideItsField(Size size, const Pair& pair) {
  ProgramDialog dialog(pair.dialog, size);
  ASSERT_NE(dialog.window, nullptr);
  HWND field = GetDlgItem(dialog.window, pair.field);
  SetWindowTextA(field, pair.text);
  win32posix::CellGrid grid = dialog.show();
  int row = rowOf(grid, field, pair.text);
  ASSERT_GE(row, 0) << "the field's text is not shown";
  Drawn fieldCells = drawnBy(grid, row, field);
  Drawn labelCells = drawnBy(grid, row, dialog.childWithText(pair.label));
  ASSERT_GE(labelCells.first, 0) << "the label is not on its field's row";
  std::u32string shown = trimmed(labelCells.text);
  ASSERT_FALSE(shown.empty());
  int lastGlyph = labelCells.first + static_cast<int>(shown.size()) - 1;
  EXPECT_LT(lastGlyph, fieldCells.first) << "the label stops before its field";
  for (int column = lastGlyph + 1; column < fieldCells.first; ++column) {
    EXPECT_EQ(grid.at(column, row).glyph, U' ') << column;
  }
  std::u32string label = win32posix::Utf8::decode(pair.label);
  std::u32string bare = label.substr(0, label.size() - 1);
  std::string rows;
  for (int r = 0; r < grid.rows(); ++r) rows += grid.line(r) + "\n";
  SCOPED_TRACE(rows);
  // Whole, without its colon, or cut: the free cell before the field stays.
  EXPECT_LE(lastGlyph + 2, fieldCells.first) << "a label keeps its free cell";
  if (shown != label && shown != bare) {
    EXPECT_EQ(shown.back(), U'\u2026') << "a shortened label is marked";
    EXPECT_EQ(label.compare(0, shown.size() - 1, shown, 0, shown.size() - 1), 0);
    // A cut that falls on a space leaves the space out.
    int spaces = label[shown.size() - 1] == U' ' ? 1 : 0;
    EXPECT_EQ(lastGlyph + 2 + spaces, fieldCells.first) << "shortened no more than it must be";
  }
}

TEST(ProgramDialogLayout, EachLabelStopsBeforeItsFieldAtEverySize) {
  for (Size size : sizes) {
    for (const Pair& pair : pairs) {
      SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows) + " " + pair.label);
      expectLabelBesideItsField(size, pair);
    }
  }
}

// Where the cells are short, a label takes the cells it lacks (but for its
// colon) from the start of its field, rather than lose letters or touch it,
// and the fields of one column start together still.
TEST(ProgramDialogLayout, LabelsStayWholeAndTheirFieldsAligned) {
  for (Size size : {Size{80, 24}, Size{40, 12}}) {
    for (int dialogId : {IDD_SETTINGS, IDD_PROGRESS}) {
      SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows) + " dialog " + std::to_string(dialogId));
      ProgramDialog dialog(dialogId, size);
      for (const Pair& pair : pairs) {
        if (pair.dialog == dialogId) SetWindowTextA(GetDlgItem(dialog.window, pair.field), pair.text);
      }
      win32posix::CellGrid grid = dialog.show();
      int fieldsStart = -1;
      for (const Pair& pair : pairs) {
        if (pair.dialog != dialogId) continue;
        SCOPED_TRACE(pair.label);
        int row = rowOf(grid, GetDlgItem(dialog.window, pair.field), pair.text);
        ASSERT_GE(row, 0);
        std::u32string label = win32posix::Utf8::decode(pair.label);
        std::u32string shown = trimmed(drawnBy(grid, row, dialog.childWithText(pair.label)).text);
        EXPECT_TRUE(shown == label || shown == label.substr(0, label.size() - 1)) << "shown: " << shown.size();
        int start = drawnBy(grid, row, GetDlgItem(dialog.window, pair.field)).first;
        if (fieldsStart < 0) fieldsStart = start;
        EXPECT_EQ(start, fieldsStart) << "the fields start in one column";
      }
    }
  }
}

// Each "..." button shows on the row its field shows its text on, also when
// the dialog is scaled down to a small terminal.
TEST(ProgramDialogLayout, BrowseButtonsStayOnTheirFieldsRow) {
  for (Size size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    ProgramDialog dialog(IDD_SETTINGS, size);
    const std::pair<int, int> rows[] = {{IDC_SOURCE_EDIT, IDC_BROWSE_SOURCE}, {IDC_DESTINATION_EDIT, IDC_BROWSE_DESTINATION}};
    for (auto [fieldId, buttonId] : rows) {
      HWND field = GetDlgItem(dialog.window, fieldId);
      SetWindowTextA(field, "/in");
      win32posix::CellGrid grid = dialog.show();
      int row = rowOf(grid, field, "/in");
      ASSERT_GE(row, 0);
      Drawn button = drawnBy(grid, row, GetDlgItem(dialog.window, buttonId));
      EXPECT_GE(button.first, 0) << "button " << buttonId << " is not on its field's row";
      EXPECT_NE(button.text.find(U']'), std::u32string::npos) << "button " << buttonId;
    }
  }
}

// A push button too narrow in the grid for its word widens into the free
// cells beside it: "[Cancel]", never "[Canc…]", at every size.
TEST(ProgramDialogLayout, ButtonsKeepTheirWords) {
  struct Case {
    int dialog;
    int button;
    const char* shown;
  };
  const Case cases[] = {
      {IDD_SETTINGS, IDOK, "OK"}, {IDD_SETTINGS, IDCANCEL, "Cancel"}, {IDD_PROGRESS, IDCANCEL, "Cancel"}};
  for (Size size : sizes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows) + " " + c.shown);
      ProgramDialog dialog(c.dialog, size);
      win32posix::CellGrid grid = dialog.show();
      HWND button = GetDlgItem(dialog.window, c.button);
      int row = rowWith(grid, c.shown);
      ASSERT_GE(row, 0) << "the word is cut";
      Drawn drawn = drawnBy(grid, row, button);
      ASSERT_GE(drawn.first, 0);
      std::u32string text = drawn.text;
      EXPECT_TRUE(text.front() == U'[' || text.front() == U'<') << "its bracket";
      EXPECT_TRUE(text.back() == U']' || text.back() == U'>') << "its bracket";
      EXPECT_NE(text.find(win32posix::Utf8::decode(c.shown)), std::u32string::npos);
      // Beside its neighbours, a free cell still.
      for (int column : {drawn.first - 1, drawn.last + 1}) {
        EXPECT_EQ(grid.at(column, row).glyph == U' ' || grid.at(column, row).glyph == U'\u2502', true) << column;
      }
    }
  }
}

// The cells of a window's frame: its corners.
struct Frame {
  int left = -1;
  int top = -1;
  int right = -1;
  int bottom = -1;
};

Frame frameOf(const win32posix::CellGrid& grid, HWND window) {
  Frame frame;
  for (int row = 0; row < grid.rows(); ++row) {
    for (int column = 0; column < grid.columns(); ++column) {
      if (grid.at(column, row).window != window) continue;
      char32_t glyph = grid.at(column, row).glyph;
      if (glyph == U'\u250C') {
        frame.left = column;
        frame.top = row;
      }
      if (glyph == U'\u2518') {
        frame.right = column;
        frame.bottom = row;
      }
    }
  }
  return frame;
}

void expectCentred(const win32posix::CellGrid& grid, HWND window) {
  Frame frame = frameOf(grid, window);
  ASSERT_GE(frame.left, 0) << "no frame";
  ASSERT_GE(frame.right, 0) << "no frame";
  EXPECT_NEAR(frame.left, grid.columns() - 1 - frame.right, 1) << "left and right margins";
  EXPECT_NEAR(frame.top, grid.rows() - 1 - frame.bottom, 1) << "top and bottom margins";
}

// Both dialogs are DS_CENTER. The settings dialog is made before the
// terminal's size is known, as a program may be quicker than its display:
// it is centred once the size is known, and again after every change.
TEST(ProgramDialogLayout, DsCenterDialogsStayCentredOnEveryResize) {
  const Size steps[] = {{200, 60}, {80, 24}, {100, 30}, {40, 12}, {200, 60}};
  for (int dialogId : {IDD_SETTINGS, IDD_PROGRESS}) {
    ProgramDialog dialog(dialogId, {1024 / 8, 768 / 16});
    ASSERT_NE(dialog.window, nullptr);
    for (Size size : steps) {
      SCOPED_TRACE(std::to_string(dialogId) + " at " + std::to_string(size.columns) + " x " + std::to_string(size.rows));
      dialog.resize(size);
      expectCentred(dialog.show(), dialog.window);
    }
  }
}

// Where the cells allow it, labels show whole: not shortened needlessly.
TEST(ProgramDialogLayout, LabelsShowWholeWhereTheCellsAllow) {
  ProgramDialog dialog(IDD_SETTINGS, {120, 40});
  SetDlgItemTextA(dialog.window, IDC_SOURCE_EDIT, "/in");
  SetDlgItemTextA(dialog.window, IDC_MASK_EDIT, "*.txt");
  SetDlgItemTextA(dialog.window, IDC_SEPARATOR_EDIT, "-");
  win32posix::CellGrid grid = dialog.show();
  for (const Pair& pair : {pairs[0], pairs[2], pairs[3]}) {
    int row = rowWith(grid, pair.label);
    ASSERT_GE(row, 0) << pair.label << " is not shown whole";
    EXPECT_GT(columnOf(grid, row, pair.text), columnOf(grid, row, pair.label)) << pair.label;
  }
  // The check box's text runs on into the free cells beside it.
  EXPECT_GE(rowWith(grid, "[ ] Delete source files"), 0);
}

}  // namespace
