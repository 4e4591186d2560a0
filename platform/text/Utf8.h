// UTF-8, the encoding of every text in this layer, to and from code points.
#pragma once

#include <cstddef>
#include <string>

namespace win32posix {

class Utf8 {
 public:
  // Lenient: a byte that does not begin a valid sequence is one U+FFFD.
  static std::u32string decode(const std::string& text, size_t from = 0);
  // The code points in text[from, to), counted as decode() counts them.
  static size_t count(const std::string& text, size_t from, size_t to);
  static void append(std::string& out, char32_t codePoint);
  // The length of the sequence a lead byte begins; 0 for a byte that begins none.
  static size_t sequenceLength(unsigned char lead);
};

}  // namespace win32posix
