// UTF-16, the encoding of a dialog template's texts, to and from the UTF-8
// of this layer's texts. A code point beyond U+FFFF is a surrogate pair.
#pragma once

#include <string>

namespace win32posix {

class Utf16 {
 public:
  // Each code point as Utf8::decode reads it (leniently), so a byte that
  // begins no valid sequence becomes one U+FFFD.
  static std::u16string fromUtf8(const std::string& text);
  // Lenient: a surrogate that is not half of a pair becomes one U+FFFD.
  static std::string toUtf8(const std::u16string& units);
  static void append(std::u16string& out, char32_t codePoint);
};

}  // namespace win32posix
