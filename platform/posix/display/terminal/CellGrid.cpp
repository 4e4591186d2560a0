#include "platform/posix/display/terminal/CellGrid.h"

#include <algorithm>

#include "platform/posix/text/Utf8.h"

namespace win32posix {

CellGrid::CellGrid(int columns, int rows)
    : width(std::max(columns, 0)), height(std::max(rows, 0)), cells(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

bool CellGrid::contains(int column, int row) const {
  return column >= 0 && row >= 0 && column < width && row < height;
}

const Cell& CellGrid::at(int column, int row) const {
  return cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
}

void CellGrid::put(int column, int row, char32_t glyph, unsigned char attributes, HWND window) {
  if (!contains(column, row)) return;
  Cell& cell = cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
  cell = Cell{glyph, attributes, window, false};
}

void CellGrid::markCloseBox(int column, int row) {
  if (!contains(column, row)) return;
  cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)].closeBox = true;
}

std::string CellGrid::line(int row) const {
  std::string text;
  if (row < 0 || row >= height) return text;
  for (int column = 0; column < width; ++column) Utf8::append(text, at(column, row).glyph);
  return text;
}

}  // namespace win32posix
