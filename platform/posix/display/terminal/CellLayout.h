// Where a top-level window's pixels fall on the terminal. A cell is 8 x 16
// pixels (4 x 8 dialog units). The frame takes one cell on each side and the
// caption row above; a window whose frame would not fit is scaled down until
// it does, and one that would stick out is moved in.
#pragma once

#include "platform/win32.h"

namespace win32posix {

class CellLayout {
 public:
  static constexpr int cellWidth = 8;
  static constexpr int cellHeight = 16;

  static CellLayout fit(const RECT& window, int columns, int rows);

  // Screen pixels to the cell whose area holds most of them (edges round to the nearest cell).
  int column(LONG x) const;
  int row(LONG y) const;
  // The column holding x, and the column after the one holding the last pixel
  // before x: together the columns a span of pixels touches.
  int firstColumn(LONG x) const;
  int lastColumn(LONG x) const;
  // The centre of a cell, in screen pixels.
  POINT pixelOf(int column, int row) const;

  // The cells of the window itself, inside its frame.
  int left() const { return originColumn; }
  int top() const { return originRow; }
  int right() const { return column(window.right); }
  int bottom() const { return row(window.bottom); }

 private:
  RECT window = {0, 0, 0, 0};
  int originColumn = 0;
  int originRow = 0;
  double scaleX = 1;
  double scaleY = 1;
};

}  // namespace win32posix
