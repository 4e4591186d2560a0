// The order in which a label beside a field gives up cells it cannot have.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/display/terminal/LabelFit.h"
#include "platform/posix/text/Utf8.h"

namespace {

// The label as the grid shows it.
std::string shown(const char* label, int cells, int gap) {
  std::u32string text = win32posix::Utf8::decode(label);
  win32posix::LabelFit fit = win32posix::LabelFit::of(text, cells, gap);
  std::u32string drawn = text.substr(0, fit.kept) + (fit.cut ? U"\u2026" : U"");
  EXPECT_EQ(fit.width(), static_cast<int>(drawn.size()));
  std::string bytes;
  for (char32_t c : drawn) win32posix::Utf8::append(bytes, c);
  return bytes;
}

TEST(LabelFit, GivesUpTheColonThenTheFreeCellThenLetters) {
  struct Case {
    const char* label;
    int cells;  // up to the free cell before the field
    int gap;    // the free cell, 0 when no field stands beside the label
    const char* expected;
  };
  const Case cases[] = {
      {"Destination:", 12, 1, "Destination:"},  // whole, the free cell kept
      {"Destination:", 20, 1, "Destination:"},
      {"Destination:", 11, 1, "Destination"},  // colon dropped, the free cell kept
      {"Destination:", 10, 1, "Destination"},  // and the free cell given up too
      {"Destination:", 9, 1, "Destinati…"},    // cut, in every cell up to the field
      {"Destination:", 5, 1, "Desti…"},
      {"From:", 4, 1, "From"},
      {"From:", 3, 1, "From"},
      {"From:", 2, 1, "Fr…"},
      {"From:", 3, 0, "Fr…"},
      {"Source:", 5, 1, "Source"},
      {"Destination", 10, 1, "Destination"},  // no colon: the free cell goes first
      {"Destination", 9, 1, "Destinati…"},
      {"Destination:", 10, 0, "Destinati…"},  // nothing beside it: no free cell to give up
      {"File mask:", 5, 1, "File…"},           // a cut after a space leaves the space out
      {"File mask:", 1, 1, "F…"},
      {"File mask:", 0, 1, "…"},
      {"File mask:", 0, 0, ""},
      {":", 0, 1, ""},
      {"", 0, 0, ""},
      {"Äöü:", 3, 0, "Äöü"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " in " + std::to_string(c.cells) + "+" + std::to_string(c.gap));
    EXPECT_EQ(shown(c.label, c.cells, c.gap), c.expected);
  }
}

}  // namespace
