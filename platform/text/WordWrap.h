// How a static control breaks its text into lines: at line breaks, and
// between words where a line would be wider than the control. A word wider
// than a whole line (a long path, mostly) is broken after its last folder
// separator that fits, so that no name is split, and only where it has none
// where the line is full. The continuation lines of a line that starts with
// blanks (an item under a heading) keep that indent and two cells more, so
// that they stand under their item, not at the margin where they would read
// as a new paragraph, nor level with the next item.
// Widths are display cells (DisplayWidth). The terminal draws a static's
// text so, and a message box sizes its text by the same rule, so that the box
// holds every line the static will show.
#pragma once

#include <string>
#include <vector>

namespace win32posix {

class WordWrap {
 public:
  // width: cells a line holds; 0 or less breaks at line breaks only.
  // Blanks at the end of a line do not count towards its width.
  static std::vector<std::u32string> lines(const std::u32string& text, int width);
};

}  // namespace win32posix
