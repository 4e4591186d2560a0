#include "platform/posix/display/terminal/CellLayout.h"

#include <algorithm>
#include <cmath>

namespace win32posix {
namespace {

// Cells needed for a length of pixels, and the scale that fits them into `available`.
double scaleFor(LONG pixels, int cellSize, int available) {
  if (pixels <= 0 || available <= 0) return 1;
  double needed = static_cast<double>(pixels) / cellSize;
  return needed > available ? available / needed : 1;
}

// The window's first cell: where it stands on the screen, moved in so that
// its frame stays on the terminal.
int originFor(LONG start, int cellSize, int span, int available) {
  int wanted = static_cast<int>(std::lround(static_cast<double>(start) / cellSize));
  int last = std::max(1, available - span);
  return std::clamp(wanted, 1, last);
}

int spanOf(LONG pixels, int cellSize, double scale) {
  return static_cast<int>(std::lround(pixels * scale / cellSize));
}

}  // namespace

CellLayout CellLayout::fit(const RECT& window, int columns, int rows) {
  CellLayout layout;
  layout.window = window;
  LONG width = window.right - window.left;
  LONG height = window.bottom - window.top;
  // One column each side and a caption row and a bottom row are the frame.
  layout.scaleX = scaleFor(width, cellWidth, columns - 2);
  layout.scaleY = scaleFor(height, cellHeight, rows - 2);
  layout.originColumn = originFor(window.left, cellWidth, spanOf(width, cellWidth, layout.scaleX) + 1, columns);
  layout.originRow = originFor(window.top, cellHeight, spanOf(height, cellHeight, layout.scaleY) + 1, rows);
  return layout;
}

int CellLayout::column(LONG x) const {
  return originColumn + static_cast<int>(std::lround((x - window.left) * scaleX / cellWidth));
}

int CellLayout::row(LONG y) const {
  return originRow + static_cast<int>(std::lround((y - window.top) * scaleY / cellHeight));
}

int CellLayout::firstColumn(LONG x) const {
  return originColumn + static_cast<int>(std::floor((x - window.left) * scaleX / cellWidth));
}

int CellLayout::lastColumn(LONG x) const {
  return originColumn + static_cast<int>(std::ceil((x - window.left) * scaleX / cellWidth));
}

POINT CellLayout::pixelOf(int c, int r) const {
  double x = (c - originColumn + 0.5) * cellWidth / scaleX;
  double y = (r - originRow + 0.5) * cellHeight / scaleY;
  return POINT{window.left + static_cast<LONG>(x), window.top + static_cast<LONG>(y)};
}

}  // namespace win32posix
