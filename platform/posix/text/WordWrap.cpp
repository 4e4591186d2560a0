#include "platform/posix/text/WordWrap.h"

#include "platform/posix/text/DisplayWidth.h"

namespace win32posix {
namespace {

// Breaks one paragraph (a text without line breaks) into lines.
void wrapParagraph(const std::u32string& paragraph, int width, std::vector<std::u32string>& lines) {
  size_t lead = paragraph.find_first_not_of(U' ');
  if (lead == std::u32string::npos) lead = paragraph.size();
  // An indent that would leave less than half a line for the text is not kept.
  std::u32string hang(static_cast<long long>(lead) * 2 < width ? lead : 0, U' ');
  std::u32string line;
  int cells = 0;
  size_t textStart = lead;  // blanks before this are the indent, no place to break
  size_t lastBlank = std::u32string::npos;
  for (char32_t c : paragraph) {
    int w = DisplayWidth::of(c);
    if (width > 0 && c != U' ' && w > 0 && cells + w > width && line.size() > textStart) {
      std::u32string rest;
      if (lastBlank != std::u32string::npos) {
        rest = line.substr(lastBlank + 1);
        line.erase(lastBlank);
      } else {
        size_t separator = line.find_last_of(U"/\\");
        if (separator != std::u32string::npos && separator >= textStart && separator + 1 < line.size()) {
          rest = line.substr(separator + 1);
          line.erase(separator + 1);
        }
      }
      lines.push_back(line);
      // The indent gives way where the rest would not fit beside it.
      bool hangs = DisplayWidth::of(hang) + DisplayWidth::of(rest) + w <= width;
      line = hangs ? hang + rest : rest;
      textStart = hangs ? hang.size() : 0;
      cells = DisplayWidth::of(line);
      lastBlank = std::u32string::npos;
    }
    if (c == U' ' && line.size() >= textStart) lastBlank = line.size();
    line.push_back(c);
    cells += w;
  }
  lines.push_back(line);
}

}  // namespace

std::vector<std::u32string> WordWrap::lines(const std::u32string& text, int width) {
  std::vector<std::u32string> lines;
  std::u32string paragraph;
  for (char32_t c : text) {
    if (c == U'\r') continue;
    if (c == U'\n') {
      wrapParagraph(paragraph, width, lines);
      paragraph.clear();
      continue;
    }
    paragraph.push_back(c);
  }
  wrapParagraph(paragraph, width, lines);
  return lines;
}

}  // namespace win32posix
