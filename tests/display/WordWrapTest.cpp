// Where a static's text breaks into lines: the rule the terminal draws by
// and the message box sizes itself by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/DisplayWidth.h"
#include "platform/text/Utf8.h"
#include "platform/text/WordWrap.h"

namespace {

std::vector<std::string> wrapped(const char* text, int width) {
  std::vector<std::string> lines;
  for (const std::u32string& line : win32posix::WordWrap::lines(win32posix::Utf8::decode(text), width)) {
    std::string bytes;
    for (char32_t c : line) win32posix::Utf8::append(bytes, c);
    lines.push_back(bytes);
  }
  return lines;
}

using Lines = std::vector<std::string>;

TEST(WordWrap, BreaksBetweenWordsThenAfterASeparatorNeverInsideAName) {
  struct Case {
    const char* text;
    int width;
    Lines lines;
  };
  const Case cases[] = {
      {"one two three", 7, {"one two", "three"}},
      {"one\ntwo", 0, {"one", "two"}},
      {"one\r\ntwo", 20, {"one", "two"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},  // no place to break: where the line is full
      // A long path breaks after a separator, so the report's name stays whole.
      {"/tmp/kelvane-report-20261219-052300.txt", 24, {"/tmp/", "kelvane-report-20261219-", "052300.txt"}},
      {"See /home/user/kelvane-report-1.txt for all", 24, {"See /home/user/", "kelvane-report-1.txt for", "all"}},
      {"C:\\Users\\me\\kelvane-report.txt", 20, {"C:\\Users\\me\\", "kelvane-report.txt"}},
      // A hyphen is no place to break.
      {"first-second-third", 10, {"first-seco", "nd-third"}},
      // Wide characters take two cells of the line.
      {"\u4E2D\u6587\u4E2D\u6587\u4E2D", 4, {"\u4E2D\u6587", "\u4E2D\u6587", "\u4E2D"}},
      {"e\u0301e\u0301e\u0301", 3, {"e\u0301e\u0301e\u0301"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrapped(c.text, c.width), c.lines);
  }
}

// An item under a heading keeps its indent, and two cells more, on its
// continuation lines.
TEST(WordWrap, ContinuationLinesStandUnderTheirItem) {
  struct Case {
    const char* text;
    int width;
    Lines lines;
  };
  const Case cases[] = {
      {"2 files could not be copied:\n    a.txt: access is denied to it\n    b.txt: gone",
       20,
       {"2 files could not be", "copied:", "    a.txt: access is", "      denied to it", "    b.txt: gone"}},
      {"    photos/2023/summer/beach.jpg", 20, {"    photos/2023/", "      summer/", "      beach.jpg"}},
      // An indent of half the line or more would leave too little: it is not kept.
      {"    a b c d e f", 12, {"    a b c d", "e f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrapped(c.text, c.width), c.lines);
  }
}

// Whatever it breaks, no line is wider than the width but for blanks at its end.
TEST(WordWrap, NoLineIsWiderThanItsCells) {
  const char* texts[] = {
      "The job was cancelled after 3 of 10 files were copied from /home/\u5C71\u7530/\u5199\u771F to /media/usb",
      "    \U0001F600\U0001F600\U0001F600\U0001F600\U0001F600 \u4E2D\u6587/\u4E2D\u6587\u4E2D\u6587\u4E2D\u6587.txt",
  };
  for (const char* text : texts) {
    for (int width : {3, 5, 8, 13, 30}) {
      for (const std::u32string& line : win32posix::WordWrap::lines(win32posix::Utf8::decode(text), width)) {
        std::u32string shown = line.substr(0, line.find_last_not_of(U' ') + 1);
        EXPECT_LE(win32posix::DisplayWidth::of(shown), width) << text << " at " << width;
      }
    }
  }
}

}  // namespace
