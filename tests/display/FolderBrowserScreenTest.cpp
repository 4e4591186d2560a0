// The folder browser in a terminal: its list takes the height the screen
// gives, and the mouse wheel scrolls it, so that every sub-folder of a long
// listing can be reached with the mouse alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/posix/display/ScreenSnapshot.h"
#include "platform/posix/display/terminal/CellRenderer.h"
#include "platform/posix/display/terminal/InputDecoder.h"
#include "platform/posix/display/terminal/TerminalInput.h"
#include "platform/posix/shell32/BrowserTemplate.h"
#include "tests/display/DialogFixture.h"
#include "tests/support/TempTree.h"

using namespace displaytest;
using win32posix::BrowserTemplate;
using win32posix::CellRenderer;
using win32posix::InputEvent;
using win32posix::RenderedScreen;
using win32posix::ScreenSnapshot;

namespace {

constexpr int folders = 60;

std::string folderName(int index) { return (index < 10 ? "d0" : "d") + std::to_string(index); }

int CALLBACK startIn(HWND browser, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED) SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, data);
  return 0;
}

// A browser on its own thread, shown in a folder of sixty sub-folders.
class Browsing {
 public:
  explicit Browsing(const TempTree& tree) : start(tree.root()) {
    thread = std::thread([this] {
      BROWSEINFOA description{};
      description.lpszTitle = "Pick a folder";
      description.lpfn = startIn;
      description.lParam = reinterpret_cast<LPARAM>(start.c_str());
      SHBrowseForFolderA(&description);
    });
    for (int attempt = 0; attempt < 500 && list == nullptr; ++attempt) {
      HWND found = FindWindowA(nullptr, BrowserTemplate::caption);
      HWND items = found != nullptr ? GetDlgItem(found, BrowserTemplate::folderListId) : nullptr;
      if (items != nullptr && SendMessageA(items, LB_GETCOUNT, 0, 0) == folders + 1 && IsWindowVisible(found)) {
        browser = found;
        list = items;
      } else {
        Sleep(10);
      }
    }
  }
  ~Browsing() {
    if (browser != nullptr) PostMessageA(browser, WM_COMMAND, IDCANCEL, 0);
    thread.join();
  }
  Browsing(const Browsing&) = delete;
  Browsing& operator=(const Browsing&) = delete;

  // Waits until the screen shows what `ready` looks for; the screen it last saw.
  template <typename Ready>
  RenderedScreen waitFor(int columns, int rows, Ready ready) const {
    RenderedScreen screen = CellRenderer::render(ScreenSnapshot::take(), columns, rows);
    for (int attempt = 0; attempt < 300 && !ready(screen); ++attempt) {
      Sleep(10);
      screen = CellRenderer::render(ScreenSnapshot::take(), columns, rows);
    }
    return screen;
  }

  HWND browser = nullptr;
  HWND list = nullptr;

 private:
  std::string start;
  std::thread thread;
};

// The rows where the list shows an entry, and the first and last entry shown.
struct ListRows {
  int count = 0;
  int firstRow = -1;
  std::string first;
  std::string last;
};

ListRows listRows(const RenderedScreen& screen, HWND list) {
  ListRows rows;
  for (int r = 0; r < screen.grid.rows(); ++r) {
    std::string text;
    for (int c = 0; c < screen.grid.columns(); ++c) {
      const win32posix::Cell& cell = screen.grid.at(c, r);
      if (cell.window == list && cell.glyph != U' ' && cell.glyph != U'>') text.push_back(static_cast<char>(cell.glyph));
    }
    if (text.empty()) continue;
    if (rows.count++ == 0) {
      rows.first = text;
      rows.firstRow = r;
    }
    rows.last = text;
  }
  return rows;
}

struct Size {
  int columns;
  int rows;
  int shown;  // entries the list shows: every row between the path and the buttons
};

// 80 x 24 and 40 x 12 are too low for the template's spaces, which give way
// to the list; 100 x 30 keeps them.
const Size sizes[] = {{80, 24, 17}, {40, 12, 5}, {100, 30, 19}, {200, 60, 49}};

TEST(FolderBrowserScreen, TheListTakesTheHeightTheScreenGives) {
  TempTree tree;
  for (int i = 0; i < folders; ++i) tree.makeFolder(folderName(i));
  for (Size size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    ScopedScreen screen(size.columns, size.rows);
    Browsing browsing(tree);
    ASSERT_NE(browsing.list, nullptr);
    RenderedScreen shown = browsing.waitFor(size.columns, size.rows, [&](const RenderedScreen& s) {
      return listRows(s, browsing.list).count > 0 && rowWith(s.grid, "Cancel") >= 0;
    });
    ListRows rows = listRows(shown, browsing.list);
    EXPECT_EQ(rows.count, size.shown) << "entries shown";
    EXPECT_EQ(rows.first, "..");
    EXPECT_EQ(rowWith(shown.grid, "Browse for Folder"), 0) << "the browser's frame starts on the first row";
    EXPECT_EQ(rowWith(shown.grid, "\u2518"), size.rows - 1) << "and ends on the last";
    EXPECT_GT(rowWith(shown.grid, "Cancel"), rows.firstRow + rows.count - 1) << "the buttons below the list";
  }
}

// The wheel turned over the list, as the terminal reports it (SGR, buttons
// 64 and 65), scrolls the list three entries a notch, down to the last
// entry and back up to "..", which the mouse can then click.
TEST(FolderBrowserScreen, TheWheelScrollsTheList) {
  TempTree tree;
  for (int i = 0; i < folders; ++i) tree.makeFolder(folderName(i));
  for (Size size : {sizes[0], sizes[1]}) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    ScopedScreen screen(size.columns, size.rows);
    Browsing browsing(tree);
    ASSERT_NE(browsing.list, nullptr);
    auto listShown = [&](const RenderedScreen& s) { return listRows(s, browsing.list).count > 0; };
    RenderedScreen shown = browsing.waitFor(size.columns, size.rows, listShown);
    ListRows before = listRows(shown, browsing.list);
    ASSERT_EQ(before.first, "..");
    win32posix::TerminalInput input;
    // Over the list's middle row; SGR counts cells from 1.
    const std::string at = std::to_string(columnOf(shown.grid, before.firstRow, "..") + 1) + ";" +
                           std::to_string(before.firstRow + before.count / 2 + 1);
    // One notch (64 up, 65 down), then the list as it shows once it has moved.
    auto turn = [&](const char* button) {
      std::string was = listRows(shown, browsing.list).first;
      win32posix::InputDecoder decoder;
      for (const InputEvent& event : decoder.feed("\x1b[<" + std::string(button) + ";" + at + "M")) {
        EXPECT_FALSE(input.deliver(event, shown)) << "the list's own scrolling, not the terminal's";
      }
      shown = browsing.waitFor(size.columns, size.rows,
                               [&](const RenderedScreen& s) { return listRows(s, browsing.list).first != was; });
      return listRows(shown, browsing.list);
    };
    ListRows down = turn("65");
    EXPECT_EQ(down.first, "d02") << "three entries down: .., d00 and d01 scrolled away";
    EXPECT_EQ(down.count, before.count);
    const std::string last = folderName(folders - 1);
    for (int notch = 0; notch < folders && listRows(shown, browsing.list).last != last; ++notch) turn("65");
    EXPECT_EQ(listRows(shown, browsing.list).last, last) << "the last entry comes into view";
    EXPECT_EQ(listRows(shown, browsing.list).count, before.count) << "on the list's last row";
    EXPECT_EQ(SendMessageA(browsing.list, LB_GETCURSEL, 0, 0), LB_ERR) << "the wheel selects nothing";
    for (int notch = 0; notch < folders && listRows(shown, browsing.list).first != ".."; ++notch) turn("64");
    EXPECT_EQ(listRows(shown, browsing.list).first, "..") << "and back up to the top";
  }
}

}  // namespace
