// A dialog template's texts are UTF-16; the ANSI calls give them back in the
// ANSI code page, UTF-8 here: a character beyond the basic plane (a surrogate
// pair in the template) as its four bytes, and a surrogate that is not half
// of a pair as U+FFFD.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/templates/DialogTemplateFormat.h"
#include "platform/win32.h"

namespace {

using Format = templates::DialogTemplateFormat;

constexpr int labelId = 100;
// Stands in the written text for a unit that UTF-8 cannot say; each one
// becomes the case's next unit in the bytes, so the lengths stay as written.
const std::string marker = "\xEE\x80\x80";  // U+E000
constexpr uint16_t markerUnit = 0xE000;
const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD

struct TextCase {
  const char* name;
  std::string written;          // UTF-8, one marker for each of the units
  std::vector<uint16_t> units;  // what the markers become, in order
  std::string read;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

// The template of a dialog whose caption and one label are the case's text;
// `spliced` counts the units put in for markers.
std::vector<uint8_t> templateOf(const TextCase& c, size_t* spliced) {
  Format::Dialog dialog;
  dialog.form = Format::Form::plain;
  dialog.style = WS_POPUP | WS_CAPTION;
  dialog.cx = 100;
  dialog.cy = 40;
  dialog.caption = c.written;
  dialog.items.push_back(Format::Item::of(Format::NameOrOrdinal::ofOrdinal(Format::staticClass), c.written, labelId,
                                          WS_CHILD | WS_VISIBLE | SS_LEFT, 2, 2, 90, 10));
  std::vector<uint8_t> bytes = Format::encode(dialog);
  *spliced = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    if ((bytes[i] | bytes[i + 1] << 8) != markerUnit || c.units.empty()) continue;
    uint16_t unit = c.units[(*spliced)++ % c.units.size()];
    bytes[i] = static_cast<uint8_t>(unit);
    bytes[i + 1] = static_cast<uint8_t>(unit >> 8);
  }
  return bytes;
}

std::string windowText(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, static_cast<int>(sizeof text));
  return text;
}

class TemplateTexts : public testing::TestWithParam<TextCase> {};

TEST_P(TemplateTexts, ReadBackInUtf8) {
  const TextCase& c = GetParam();
  size_t spliced = 0;
  std::vector<uint8_t> bytes = templateOf(c, &spliced);
  ASSERT_EQ(spliced, 2 * c.units.size()) << "the caption's units and the label's";
  HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                           nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr) << "error " << GetLastError();
  EXPECT_EQ(windowText(dialog), c.read) << "the caption";
  EXPECT_EQ(windowText(GetDlgItem(dialog, labelId)), c.read) << "the label";
  DestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TemplateTexts,
    testing::Values(TextCase{"Ascii", "OK", {}, "OK"},
                    TextCase{"BasicPlane", "Caf\xC3\xA9 \xE2\x82\xAC", {}, "Caf\xC3\xA9 \xE2\x82\xAC"},
                    TextCase{"BeyondTheBasicPlane", "a\xF0\x9F\x98\x80z", {}, "a\xF0\x9F\x98\x80z"},
                    TextCase{"PairSpliced", "a" + marker + marker + "z", {0xD83D, 0xDE00}, "a\xF0\x9F\x98\x80z"},
                    TextCase{"LoneHigh", "a" + marker + "z", {0xD83D}, "a" + replacement + "z"},
                    TextCase{"LoneLow", "a" + marker + "z", {0xDE00}, "a" + replacement + "z"},
                    TextCase{"HighAtTheEnd", "a" + marker, {0xD83D}, "a" + replacement},
                    TextCase{"LowBeforeHigh", "a" + marker + marker + "z", {0xDE00, 0xD83D},
                             "a" + replacement + replacement + "z"}),
    [](const testing::TestParamInfo<TextCase>& param) { return std::string(param.param.name); });

}  // namespace
