// A message box whose text is taller than the screen, in a terminal: the box
// and its buttons stay on the screen, its frame says that more lines follow,
// and the scrolling keys and the wheel bring them into view, while Enter
// still answers the box.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/posix/display/ScreenSnapshot.h"
#include "platform/posix/display/terminal/CellRenderer.h"
#include "platform/posix/display/terminal/TerminalInput.h"
#include "platform/text/Utf8.h"
#include "tests/display/DialogFixture.h"

using namespace displaytest;
using win32posix::InputEvent;

namespace {

// Forty lines are more than two pages even at the larger size (17 rows), so Page Down from the top
// moves a full step there and is not stopped by the end of the text.
constexpr int lineCount = 40;
constexpr int textId = 0xFFFF;
const char* const caption = "Long report";

std::string lineName(int number) { return (number < 10 ? "line 0" : "line ") + std::to_string(number); }

std::string report() {
  std::string text;
  for (int i = 1; i <= lineCount; ++i) text += (i > 1 ? "\n" : "") + lineName(i);
  return text;
}

// What a terminal does between the user and the windows: it draws the
// screen, hands on what the user does, and draws again.
class Terminal {
 public:
  Terminal(int columnCount, int rowCount) : columns(columnCount), rows(rowCount) { draw(); }

  // The first lines kept by the input decide what is rendered, and the result is handed back to
  // the input. Only this call refreshes the screen that the queries below read.
  void draw() {
    shown = win32posix::CellRenderer::render(win32posix::ScreenSnapshot::take(), columns, rows, input.firstLines());
    input.drawn(shown);
  }
  // The event is judged against the screen as last drawn, which is what the user was looking at.
  // True means it was taken for scrolling, false that it was left to the box.
  bool send(const InputEvent& event) {
    bool scrolled = input.deliver(event, shown);
    draw();
    return scrolled;
  }
  bool press(int virtualKey) {
    InputEvent event;
    event.virtualKey = virtualKey;
    return send(event);
  }

  // The rows the text shows, trimmed.
  std::vector<std::string> textRows(HWND text) const {
    // Cells are picked by the window that owns them, so the frame and the button stay out. Blank
    // rows are dropped, so an index here is a position within the text, not a screen row.
    std::vector<std::string> lines;
    for (int row = 0; row < shown.grid.rows(); ++row) {
      std::string line;
      for (int column = 0; column < shown.grid.columns(); ++column) {
        const win32posix::Cell& cell = shown.grid.at(column, row);
        if (cell.window == text) win32posix::Utf8::append(line, cell.glyph);
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

  bool shows(const std::string& text) const { return rowWith(shown.grid, text) >= 0; }

  const int columns;
  const int rows;
  win32posix::TerminalInput input;
  win32posix::RenderedScreen shown{win32posix::CellGrid(0, 0), {}, {}};
};

// The box asked on a thread of its own; its answer once it is gone.
class AskedBox {
 public:
  // MessageBoxA returns only once the box is answered, hence the second thread. It starts in the
  // initializer list and writes the answer, so the thread must stay the last member declared.
  AskedBox() : asker([this] { answer = MessageBoxA(nullptr, report().c_str(), caption, MB_OK | MB_ICONINFORMATION); }) {
    // Polls for up to about five seconds. On a timeout both handles stay null, which the tests
    // check before going on.
    for (int attempt = 0; attempt < 500 && text == nullptr; ++attempt) {
      HWND found = FindWindowA(nullptr, caption);
      if (found != nullptr && IsWindowVisible(found)) {
        box = found;
        text = GetDlgItem(found, textId);
      } else {
        Sleep(10);
      }
    }
  }
  // A failed assertion can leave the box open. Posting OK lets the asking thread finish, and it
  // must be joined because destroying a joinable std::thread ends the program.
  ~AskedBox() {
    if (box != nullptr && IsWindow(box)) PostMessageA(box, WM_COMMAND, IDOK, 0);
    if (asker.joinable()) asker.join();
  }
  AskedBox(const AskedBox&) = delete;
  AskedBox& operator=(const AskedBox&) = delete;

  // Joining first makes the answer safe to read. Clearing the handle keeps the destructor from
  // posting to a window that is gone. Call it once only, as a second join throws.
  int waitForAnswer() {
    asker.join();
    box = nullptr;
    return answer;
  }

  HWND box = nullptr;
  HWND text = nullptr;

 private:
  int answer = 0;
  std::thread asker;
};

struct Size {
  int columns;
  int rows;
  int textRows;  // the lines the box shows at once
};

// At both sizes seven rows go to other things than the text: 24 - 17 and 12 - 5.
const Size sizes[] = {{80, 24, 17}, {40, 12, 5}};

// Waits for the box's text to show on the terminal's screen.
void waitForText(Terminal& terminal, HWND text) {
  // Gives up silently after about three seconds of waiting.
  for (int attempt = 0; attempt < 300 && terminal.textRows(text).empty(); ++attempt) {
    Sleep(10);
    terminal.draw();
  }
}

TEST(MessageBoxScroll, KeysBringTheLinesBelowTheScreenIntoView) {
  for (Size size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    // Declared before the box so that the box opens on this screen size and is gone before the
    // screen is released.
    ScopedScreen screen(size.columns, size.rows);
    AskedBox asked;
    ASSERT_NE(asked.text, nullptr);
    Terminal terminal(size.columns, size.rows);
    waitForText(terminal, asked.text);
    const int page = size.textRows;

    std::vector<std::string> rows = terminal.textRows(asked.text);
    ASSERT_EQ(rows.size(), static_cast<size_t>(page));
    EXPECT_EQ(rows.front(), lineName(1));
    EXPECT_TRUE(terminal.shows("\u25BC more")) << "the frame says more lines follow";
    EXPECT_FALSE(terminal.shows("\u25B2")) << "none above";
    EXPECT_TRUE(terminal.shows("OK")) << "the button shows";

    EXPECT_TRUE(terminal.press(VK_NEXT));
    EXPECT_EQ(terminal.textRows(asked.text).front(), lineName(page)) << "a page on, the last line staying in view";
    EXPECT_TRUE(terminal.shows("\u25B2\u25BC more"));

    EXPECT_TRUE(terminal.press(VK_END));
    rows = terminal.textRows(asked.text);
    EXPECT_EQ(rows.back(), lineName(lineCount)) << "the last line shows on the last row";
    // With 17 rows the last page starts at 40 - 17 + 1 = 24, with 5 rows at 36.
    EXPECT_EQ(rows.front(), lineName(lineCount - page + 1));
    EXPECT_FALSE(terminal.shows("\u25BC")) << "nothing follows";
    EXPECT_TRUE(terminal.shows("\u25B2 more"));
    EXPECT_TRUE(terminal.press(VK_DOWN)) << "taken at the end as well";
    EXPECT_EQ(terminal.textRows(asked.text).back(), lineName(lineCount));

    EXPECT_TRUE(terminal.press(VK_UP));
    EXPECT_EQ(terminal.textRows(asked.text).back(), lineName(lineCount - 1));
    EXPECT_TRUE(terminal.press(VK_PRIOR));
    EXPECT_EQ(terminal.textRows(asked.text).back(), lineName(lineCount - page));

    EXPECT_TRUE(terminal.press(VK_HOME));
    EXPECT_EQ(terminal.textRows(asked.text).front(), lineName(1));
    EXPECT_FALSE(terminal.shows("\u25B2"));
    EXPECT_TRUE(terminal.shows("\u25BC more"));
    EXPECT_TRUE(IsWindowVisible(asked.box)) << "no scrolling key answers the box";

    EXPECT_FALSE(terminal.press(VK_RETURN)) << "Enter goes to the box";
    EXPECT_EQ(asked.waitForAnswer(), IDOK);
  }
}

TEST(MessageBoxScroll, TheWheelOverTheBoxScrollsItsText) {
  for (Size size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    ScopedScreen screen(size.columns, size.rows);
    AskedBox asked;
    ASSERT_NE(asked.text, nullptr);
    Terminal terminal(size.columns, size.rows);
    waitForText(terminal, asked.text);
    InputEvent wheel;
    wheel.type = InputEvent::Type::wheel;
    // The pointer rests on the button, not on the text.
    wheel.row = rowWith(terminal.shown.grid, "OK");
    wheel.column = columnOf(terminal.shown.grid, wheel.row, "OK");
    wheel.notches = -1;
    EXPECT_TRUE(terminal.send(wheel)) << "anywhere over the box";
    EXPECT_EQ(terminal.textRows(asked.text).front(), lineName(4)) << "three lines a notch";
    wheel.notches = 2;
    EXPECT_TRUE(terminal.send(wheel));
    EXPECT_EQ(terminal.textRows(asked.text).front(), lineName(1)) << "no further than the first line";
    EXPECT_TRUE(IsWindowVisible(asked.box));
    EXPECT_FALSE(terminal.press(VK_ESCAPE)) << "Escape goes to the box";
    EXPECT_EQ(asked.waitForAnswer(), IDOK) << "a lone OK takes Escape as OK";
  }
}

// A text that fits takes no key from its box: Up, Down and the rest reach
// the box's dialog manager as they always did.
TEST(MessageBoxScroll, AShortTextLeavesTheKeysToTheBox) {
  ScopedScreen screen(80, 24);
  std::thread asker([] { MessageBoxA(nullptr, "Short", caption, MB_YESNO); });
  Terminal terminal(80, 24);
  for (int attempt = 0; attempt < 300 && !terminal.shows("Short"); ++attempt) {
    Sleep(10);
    terminal.draw();
  }
  EXPECT_TRUE(terminal.shows("Short"));
  EXPECT_TRUE(terminal.shown.cutTexts.empty());
  // The same key returns true for the long report; here there is nothing to scroll.
  EXPECT_FALSE(terminal.press(VK_END));
  EXPECT_FALSE(terminal.shows("more"));
  PostMessageA(FindWindowA(nullptr, caption), WM_COMMAND, IDNO, 0);
  asker.join();
}

}  // namespace
