// A message box on terminals of every size: its text is broken into lines
// that fit the screen, and the box holds every one of them, also when the
// terminal changes size while the box is up.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/posix/display/terminal/CellRenderer.h"
#include "platform/posix/display/ScreenSnapshot.h"
#include "platform/text/Utf8.h"
#include "tests/display/DialogFixture.h"

using namespace displaytest;

namespace {

// Kelvane's question before it creates a missing destination.
const char* const question = "Destination folder doesn't exist!\nDo you want to create destination folder?";
const char* const caption = "Kelvane question";
constexpr int textId = 0xFFFF;

// A box asked on a thread of its own, as the program's dialogs ask it.
class AskedBox {
 public:
  AskedBox() : asker([] { MessageBoxA(nullptr, question, caption, MB_YESNO | MB_ICONQUESTION); }) {
    for (int attempt = 0; attempt < 500 && box == nullptr; ++attempt) {
      HWND found = FindWindowA(nullptr, caption);
      if (found != nullptr && IsWindowVisible(found)) box = found;
      if (box == nullptr) Sleep(10);
    }
  }
  ~AskedBox() {
    if (box != nullptr) PostMessageA(box, WM_COMMAND, IDNO, 0);
    asker.join();
  }
  AskedBox(const AskedBox&) = delete;
  AskedBox& operator=(const AskedBox&) = delete;

  // The box's text as the screen shows it, each row it takes trimmed and
  // the rows joined by a blank; empty until the box and its buttons show.
  std::string shownText(int columns, int rows) const {
    win32posix::CellGrid grid = win32posix::CellRenderer::render(win32posix::ScreenSnapshot::take(), columns, rows).grid;
    if (rowWith(grid, "Yes") < 0) return {};
    HWND text = GetDlgItem(box, textId);
    std::string joined;
    for (int row = 0; row < grid.rows(); ++row) {
      std::u32string line;
      for (int column = 0; column < grid.columns(); ++column) {
        if (grid.at(column, row).window == text) line.push_back(grid.at(column, row).glyph);
      }
      while (!line.empty() && line.back() == U' ') line.pop_back();
      if (line.empty()) continue;
      if (!joined.empty()) joined += ' ';
      for (char32_t c : line) win32posix::Utf8::append(joined, c);
    }
    return joined;
  }

  // Waits for the screen to show the whole text; what it showed last.
  std::string waitForWholeText(int columns, int rows) const {
    std::string shown;
    for (int attempt = 0; attempt < 300; ++attempt) {
      shown = shownText(columns, rows);
      if (shown == wholeText()) break;
      Sleep(10);
    }
    return shown;
  }

  static std::string wholeText() {
    std::string text = question;
    text[text.find('\n')] = ' ';
    return text;
  }

  HWND box = nullptr;

 private:
  std::thread asker;
};

TEST(MessageBoxLayout, ShowsEveryLineOfItsTextAtEverySize) {
  struct Size {
    int columns;
    int rows;
  };
  for (Size size : {Size{40, 12}, Size{80, 24}, Size{100, 30}, Size{200, 60}}) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    ScopedScreen screen(size.columns, size.rows);
    AskedBox asked;
    ASSERT_NE(asked.box, nullptr);
    EXPECT_EQ(asked.waitForWholeText(size.columns, size.rows), AskedBox::wholeText());
  }
}

// Asked on a wide terminal, the box has its text on two long lines; the
// terminal then narrows, and the box breaks the text anew.
TEST(MessageBoxLayout, BreaksItsTextAnewWhenTheTerminalNarrows) {
  ScopedScreen screen(200, 60);
  AskedBox asked;
  ASSERT_NE(asked.box, nullptr);
  ASSERT_EQ(asked.waitForWholeText(200, 60), AskedBox::wholeText());
  ScopedScreen::resize(40, 12);
  EXPECT_EQ(asked.waitForWholeText(40, 12), AskedBox::wholeText());
  RECT rect;
  GetWindowRect(asked.box, &rect);
  EXPECT_LE(rect.right - rect.left, 38 * 8) << "the box fits the terminal with its frame";
}

}  // namespace
