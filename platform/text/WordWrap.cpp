#include "platform/text/WordWrap.h"

#include "platform/text/DisplayWidth.h"

namespace win32posix {
namespace {

// The cells of the word (a run without blanks) that holds paragraph[at].
int wordCells(const std::u32string& paragraph, size_t at) {
  size_t start = paragraph.find_last_of(U' ', at);
  size_t end = paragraph.find_first_of(U' ', at);
  start = start == std::u32string::npos ? 0 : start + 1;
  if (end == std::u32string::npos) end = paragraph.size();
  return DisplayWidth::of(paragraph.substr(start, end - start));
}

// Where the full line breaks: the blank before the word that does not fit
// (so the word moves on whole); but a word that no line could hold (a long
// path) breaks after its last separator here, and only without one where
// the line is full. The index of the first character that moves on.
size_t breakPoint(const std::u32string& line, size_t textStart, size_t lastBlank, bool wordFitsALine) {
  size_t separator = line.find_last_of(U"/\\");
  bool inWord = separator != std::u32string::npos && separator >= textStart &&
                (lastBlank == std::u32string::npos || separator > lastBlank);
  if (inWord && !wordFitsALine) return separator + 1;
  if (lastBlank != std::u32string::npos) return lastBlank;
  if (separator != std::u32string::npos && separator >= textStart) return separator + 1;
  return line.size();
}

// Breaks one paragraph (a text without line breaks) into lines.
void wrapParagraph(const std::u32string& paragraph, int width, std::vector<std::u32string>& lines) {
  size_t lead = paragraph.find_first_not_of(U' ');
  if (lead == std::u32string::npos) lead = paragraph.size();
  // Continuation lines of an indented item stand two cells further in: under
  // the item, and still told apart from the next item. An indent that would
  // leave less than half a line for the text is not kept.
  size_t under = lead > 0 ? lead + 2 : 0;
  std::u32string hang(static_cast<long long>(under) * 2 < width ? under : 0, U' ');
  std::u32string line;
  int cells = 0;
  size_t textStart = lead;  // blanks before this are the indent, no place to break
  size_t lastBlank = std::u32string::npos;
  for (size_t at = 0; at < paragraph.size(); ++at) {
    char32_t c = paragraph[at];
    int w = DisplayWidth::of(c);
    if (width > 0 && c != U' ' && w > 0 && cells + w > width) {
      if (line.size() <= textStart) {
        // An indent wider than the line itself gives way.
        line.clear();
        textStart = 0;
      } else {
        size_t cut = breakPoint(line, textStart, lastBlank, wordCells(paragraph, at) <= width - static_cast<int>(hang.size()));
        std::u32string rest = line.substr(cut == lastBlank ? cut + 1 : cut);
        line.erase(cut);
        lines.push_back(line);
        // The indent gives way where the rest would not fit beside it.
        bool hangs = DisplayWidth::of(hang) + DisplayWidth::of(rest) + w <= width;
        line = hangs ? hang + rest : rest;
        textStart = hangs ? hang.size() : 0;
      }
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
