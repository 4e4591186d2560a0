// How much of a one-line label shows in the cells it has. A label laid out
// for a proportional font often needs a cell or two more in the grid than
// its field leaves it; it gives up, in this order, what a reader misses
// least: its trailing colon, then the free cell between it and its field,
// and only then its last letters, for which "…" stands.
#pragma once

#include <string>

namespace win32posix {

struct LabelFit {
  size_t kept = 0;     // characters of the label shown, from its start
  bool cut = false;    // "…" follows them, in the cell after the last

  // cells: the label's own cells, with the free cell kept; gap: the free
  // cells after them the label may take (0 when nothing stands beside it).
  static LabelFit of(const std::u32string& text, int cells, int gap);
  // The cells the fitted label fills.
  int width() const { return static_cast<int>(kept) + (cut ? 1 : 0); }
};

}  // namespace win32posix
