// A rectangle of cells, right and bottom exclusive, that drawing stays within.
#pragma once

#include <algorithm>

#include "platform/posix/display/terminal/CellLayout.h"

namespace win32posix {

struct CellClip {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return std::max(0, right - left); }
  int height() const { return std::max(0, bottom - top); }
  bool contains(int column, int row) const { return column >= left && column < right && row >= top && row < bottom; }

  CellClip within(const CellClip& outer) const {
    return CellClip{std::max(left, outer.left), std::max(top, outer.top), std::min(right, outer.right),
                    std::min(bottom, outer.bottom)};
  }

  // A control's cells; a control smaller than a cell still gets one. Text in
  // a cell grid needs more room than in a proportional font, so a control
  // takes every column it touches.
  static CellClip of(const CellLayout& layout, const RECT& rect) {
    int l = layout.firstColumn(rect.left);
    int t = layout.row(rect.top);
    return CellClip{l, t, std::max(layout.lastColumn(rect.right), l + 1), std::max(layout.row(rect.bottom), t + 1)};
  }
};

}  // namespace win32posix
