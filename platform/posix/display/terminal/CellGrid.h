// The terminal's screen as character cells: what the terminal back end
// draws, before the curses layer copies it out. Each cell also remembers the
// window that drew it, so a mouse click finds the control under the pointer.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

namespace win32posix {

struct Cell {
  enum Attribute : unsigned char { bold = 1, dim = 2, reverse = 4, underline = 8 };

  char32_t glyph = U' ';
  unsigned char attributes = 0;
  HWND window = nullptr;
  bool closeBox = false;
  // A wide glyph takes its cell and the next, whose `tail` says so; a
  // combining mark rides on the cell of the character it marks.
  bool tail = false;
  char32_t mark = 0;
};

class CellGrid {
 public:
  CellGrid(int columns, int rows);

  int columns() const { return width; }
  int rows() const { return height; }
  bool contains(int column, int row) const;
  const Cell& at(int column, int row) const;
  // Outside the grid nothing is written. Returns the cells the glyph takes
  // (DisplayWidth): a mark joins the cell before `column` and takes none; a
  // wide glyph without a second cell in the grid shows as a blank.
  int put(int column, int row, char32_t glyph, unsigned char attributes, HWND window);
  void markCloseBox(int column, int row);

  // One row as UTF-8, for reading the screen back.
  std::string line(int row) const;

  // Where the terminal's cursor stands: an edit's caret, or nowhere.
  bool hasCursor = false;
  int cursorColumn = 0;
  int cursorRow = 0;
  HWND cursorOwner = nullptr;

 private:
  Cell& cell(int column, int row);
  void release(int column, int row);

  int width;
  int height;
  std::vector<Cell> cells;
};

}  // namespace win32posix
