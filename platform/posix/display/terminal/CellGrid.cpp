/*
 * Keeps the terminal's cells in one vector, row after row, and maintains the pairing of a wide
 * glyph with its tail cell. put() calls release() on each cell it is about to overwrite, so that
 * no half of an older wide glyph survives, and line() relies on that pairing to read a row back.
 */
#include "platform/posix/display/terminal/CellGrid.h"

#include <algorithm>

#include "platform/text/DisplayWidth.h"
#include "platform/text/Utf8.h"

namespace win32posix {

// Negative sizes become 0. The members width and height must stay declared before cells, which is
// sized from them.
CellGrid::CellGrid(int columns, int rows)
    : width(std::max(columns, 0)), height(std::max(rows, 0)), cells(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

bool CellGrid::contains(int column, int row) const {
  return column >= 0 && row >= 0 && column < width && row < height;
}

// No bounds check here: callers ask contains() first. In a grid 80 wide, column 5 of row 2 is
// index 165.
const Cell& CellGrid::at(int column, int row) const {
  return cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
}

Cell& CellGrid::cell(int column, int row) {
  return cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
}

// A glyph written over half of a wide one leaves the other half blank: the
// terminal would otherwise draw the wide glyph over its neighbour.
void CellGrid::release(int column, int row) {
  Cell& here = cell(column, row);
  if (here.tail && column > 0) {
    cell(column - 1, row).glyph = U' ';
    cell(column - 1, row).mark = 0;
  }
  if (!here.tail && DisplayWidth::of(here.glyph) == 2 && column + 1 < width) {
    cell(column + 1, row).tail = false;
    cell(column + 1, row).glyph = U' ';
  }
}

int CellGrid::put(int column, int row, char32_t glyph, unsigned char attributes, HWND window) {
  int taken = DisplayWidth::of(glyph);
  if (taken == 0) {
    // Tested before column itself, so a mark just past the last column still joins the last
    // character.
    if (!contains(column - 1, row)) return 0;
    Cell* marked = &cell(column - 1, row);
    if (marked->tail && column > 1) marked = &cell(column - 2, row);
    if (marked->mark == 0 && marked->glyph != U' ') marked->mark = glyph;
    return 0;
  }
  if (!contains(column, row)) return taken;
  release(column, row);
  if (taken == 2 && !contains(column + 1, row)) {
    cell(column, row) = Cell{U' ', attributes, window, false, false, 0};
    return taken;
  }
  // The fresh Cell also clears closeBox, so markCloseBox() has to come after put().
  cell(column, row) = Cell{glyph, attributes, window, false, false, 0};
  if (taken == 2) {
    // The next cell may begin another wide glyph: writing at column 4 over one at 5 and 6 must
    // blank 6.
    release(column + 1, row);
    cell(column + 1, row) = Cell{U' ', attributes, window, false, true, 0};
  }
  return taken;
}

void CellGrid::markCloseBox(int column, int row) {
  if (!contains(column, row)) return;
  cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)].closeBox = true;
}

std::string CellGrid::line(int row) const {
  std::string text;
  if (row < 0 || row >= height) return text;
  for (int column = 0; column < width; ++column) {
    const Cell& shown = at(column, row);
    if (shown.tail) continue;
    Utf8::append(text, shown.glyph);
    if (shown.mark != 0) Utf8::append(text, shown.mark);
  }
  return text;
}

}  // namespace win32posix
