/*
 * Converts between UTF-8 and UTF-16 by way of code points, leaving the byte side to Utf8.
 * Surrogate pairs are split in append and joined again in toUtf8.
 */
#include "platform/text/Utf16.h"

#include "platform/text/Utf8.h"

namespace win32posix {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool isHigh(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool isLow(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

void Utf16::append(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
    return;
  }
  c -= 0x10000;
  // U+1F600 has become 0xF600 here: its upper bits, 0x3D, give 0xD83D and its low ten, 0x200, give
  // 0xDE00.
  out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

std::u16string Utf16::fromUtf8(const std::string& text) {
  std::u16string units;
  for (char32_t c : Utf8::decode(text)) append(units, c);
  return units;
}

std::string Utf16::toUtf8(const std::u16string& units) {
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    // The length check comes first, so a high surrogate at the very end is replaced.
    if (isHigh(c) && i + 1 < units.size() && isLow(units[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (isHigh(c) || isLow(c)) {
      c = replacement;
    }
    Utf8::append(out, c);
  }
  return out;
}

}  // namespace win32posix
