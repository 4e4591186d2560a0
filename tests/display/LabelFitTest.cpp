// The order in which a label beside a field gives up cells it cannot have.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/display/terminal/LabelFit.h"
#include "platform/text/DisplayWidth.h"
#include "platform/text/Utf8.h"

namespace {

// The label as the grid shows it.
std::string shown(const char* label, int cells) {
  std::u32string text = win32posix::Utf8::decode(label);
  win32posix::LabelFit fit = win32posix::LabelFit::of(text, cells);
  std::u32string drawn = text.substr(0, fit.kept) + (fit.cut ? U"\u2026" : U"");
  EXPECT_EQ(fit.width(), win32posix::DisplayWidth::of(drawn));
  EXPECT_LE(fit.width(), std::max(cells, 0));
  std::string bytes;
  for (char32_t c : drawn) win32posix::Utf8::append(bytes, c);
  return bytes;
}

TEST(LabelFit, GivesUpTheColonThenLettersNeverTheFreeCell) {
  struct Case {
    const char* label;
    int cells;  // up to the free cell before the field, which is never the label's
    const char* expected;
  };
  const Case cases[] = {
      {"Destination:", 12, "Destination:"},  // whole
      {"Destination:", 20, "Destination:"},
      {"Destination:", 11, "Destination"},  // colon dropped
      {"Destination:", 10, "Destinati…"},   // then cut, marked, in its own cells only
      {"Destination:", 5, "Dest…"},
      {"From:", 4, "From"},
      {"From:", 3, "Fr…"},
      {"Source:", 6, "Source"},
      {"Destination", 10, "Destinati…"},  // no colon to give up
      {"File mask:", 5, "File…"},         // a cut after a space leaves the space out
      {"File mask:", 1, "…"},
      {"File mask:", 0, ""},
      {":", 0, ""},
      {"", 0, ""},
      {"Äöü:", 3, "Äöü"},
      {"宛先:", 4, "宛先"},  // two cells a character
      {"宛先フォルダ:", 6, "宛先…"},  // a wide character that would overhang is left out
      {"e\u0301te\u0301:", 3, "e\u0301te\u0301"},  // a combining mark takes no cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " in " + std::to_string(c.cells));
    EXPECT_EQ(shown(c.label, c.cells), c.expected);
  }
}

}  // namespace
