// A real modeless dialog with one control of each kind the terminal draws,
// built from an in-memory template, and the screen it makes.
#pragma once

#include <string>
#include <vector>

#include "platform/posix/display/terminal/CellRenderer.h"
#include "platform/win32.h"

namespace displaytest {

enum Id { sourceLabel = 100, sourceEdit = 101, verifyBox = 102, disabledNote = 103, progressBar = 104 };

class DialogFixture {
 public:
  explicit DialogFixture(DWORD extraStyle = 0, const char* caption = "Copy files");
  ~DialogFixture();
  DialogFixture(const DialogFixture&) = delete;
  DialogFixture& operator=(const DialogFixture&) = delete;

  HWND dialog() const { return window; }
  HWND item(int id) const { return GetDlgItem(window, id); }
  win32posix::RenderedScreen render(int columns = 80, int rows = 25) const;
  // Runs what is queued through the dialog manager, as a modal loop would.
  void pump() const;

  std::vector<UINT> commands;  // WM_COMMAND identifiers, in order
  int closes = 0;

 private:
  static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window = nullptr;
};

// The screen a terminal of so many cells offers, for as long as this lives;
// then the screen as it was.
class ScopedScreen {
 public:
  ScopedScreen(int columns, int rows);
  ~ScopedScreen();
  ScopedScreen(const ScopedScreen&) = delete;
  ScopedScreen& operator=(const ScopedScreen&) = delete;

  // What a terminal display does when its terminal changes size.
  static void resize(int columns, int rows);

 private:
  RECT before = {0, 0, 0, 0};
};

// The row of the grid that holds the text, or -1.
int rowWith(const win32posix::CellGrid& grid, const std::string& text);
// The column where the text starts in that row, or -1.
int columnOf(const win32posix::CellGrid& grid, int row, const std::string& text);

}  // namespace displaytest
