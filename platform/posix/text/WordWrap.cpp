#include "platform/posix/text/WordWrap.h"

namespace win32posix {

std::vector<std::u32string> WordWrap::lines(const std::u32string& text, int width) {
  std::vector<std::u32string> lines(1);
  size_t lastBlank = std::u32string::npos;
  for (char32_t c : text) {
    if (c == U'\r') continue;
    if (c == U'\n') {
      lines.emplace_back();
      lastBlank = std::u32string::npos;
      continue;
    }
    std::u32string& line = lines.back();
    if (width > 0 && static_cast<int>(line.size()) >= width && c != U' ') {
      std::u32string rest;
      if (lastBlank != std::u32string::npos) {
        rest = line.substr(lastBlank + 1);
        line.erase(lastBlank);
      }
      lines.push_back(rest);
      lastBlank = std::u32string::npos;
    }
    if (c == U' ') lastBlank = lines.back().size();
    lines.back().push_back(c);
  }
  return lines;
}

}  // namespace win32posix
