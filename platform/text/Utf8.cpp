/*
 * Reads and writes UTF-8 one code point at a time. decode and count both step through the text
 * with next, so they agree on malformed input too.
 */
#include "platform/text/Utf8.h"

namespace win32posix {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point at text[at], and how many bytes it took.
char32_t next(const std::string& text, size_t at, size_t* used) {
  auto lead = static_cast<unsigned char>(text[at]);
  size_t length = Utf8::sequenceLength(lead);
  *used = 1;
  // On failure used stays 1: only the lead is replaced, and reading resumes at the byte after it.
  if (length == 0 || at + length > text.size()) return replacement;
  if (length == 1) return lead;
  // The mask keeps the lead's payload bits. For E2 82 AC it is 0x0F, and value goes from 2 to 0x82
  // to 0x20AC.
  char32_t value = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    auto byte = static_cast<unsigned char>(text[at + i]);
    if (!isContinuation(byte)) return replacement;
    value = (value << 6) | (byte & 0x3F);
  }
  *used = length;
  return value;
}

}  // namespace

size_t Utf8::sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only spell ASCII in two bytes, so they begin nothing, like the
  // continuation bytes below them.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::u32string Utf8::decode(const std::string& text, size_t from) {
  std::u32string result;
  size_t used = 0;
  for (size_t at = from; at < text.size(); at += used) result.push_back(next(text, at, &used));
  return result;
}

size_t Utf8::count(const std::string& text, size_t from, size_t to) {
  size_t points = 0;
  size_t used = 0;
  // A sequence that starts before `to` counts as a whole, even where it ends beyond it.
  for (size_t at = from; at < to && at < text.size(); at += used) {
    next(text, at, &used);
    ++points;
  }
  return points;
}

void Utf8::append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace win32posix
