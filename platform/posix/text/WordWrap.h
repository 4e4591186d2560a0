// How a static control breaks its text into lines: at line breaks, and
// between words where a line would be wider than the control, a word wider
// than a whole line being broken where the line is full. The terminal draws
// a static's text so, and a message box sizes its text by the same rule, so
// that the box holds every line the static will show.
#pragma once

#include <string>
#include <vector>

namespace win32posix {

class WordWrap {
 public:
  // width: characters a line holds; 0 or less breaks at line breaks only.
  // Blanks at the end of a line do not count towards its width.
  static std::vector<std::u32string> lines(const std::u32string& text, int width);
};

}  // namespace win32posix
