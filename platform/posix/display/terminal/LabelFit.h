// How much of a one-line label shows in the cells it has. A label laid out
// for a proportional font often needs a cell or two more in the grid than
// its field leaves it; it gives up, in this order, what a reader misses
// least: its trailing colon, and only then its last letters, for which "…"
// stands. The free cell between a label and its field is never given up: a
// label that touches its field ("Destination/home") reads as one word with it.
#pragma once

#include <string>

namespace win32posix {

struct LabelFit {
  size_t kept = 0;     // characters of the label shown, from its start
  bool cut = false;    // "…" follows them, in the cell after the last
  int cells = 0;       // the cells the fitted label fills

  // cells: the label's own cells, up to the free cell before its field.
  static LabelFit of(const std::u32string& text, int cells);
  int width() const { return cells; }
};

}  // namespace win32posix
