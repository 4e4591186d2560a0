/*
 * Recognises and builds the temporary names of a given form. Recognition moves one pointer through
 * the name, past prefix, process and an optional "-" with its number, and what remains must equal
 * the suffix. The builders write the same order through appendHex, whose digits readHex accepts.
 */
#include "platform/text/TemporaryName.h"

#include <cstring>

namespace {

constexpr std::size_t longestProcess = 8;

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// A run of 1 to `longest` lowercase hex digits, no leading zero unless the
// value is 0: its value, and `text` moved past it; false for anything else.
bool readHex(const char*& text, std::size_t longest, std::uint64_t& value) {
  std::size_t count = 0;
  value = 0;
  // Reads one digit past the limit, so that a run that is too long is refused below and not cut
  // short.
  while (count < longest + 1 && isLowerHex(text[count])) {
    value = value * 16 + static_cast<std::uint64_t>(text[count] <= '9' ? text[count] - '0' : text[count] - 'a' + 10);
    ++count;
  }
  if (count == 0 || count > longest || (count > 1 && text[0] == '0')) return false;
  text += count;
  return true;
}

void appendHex(std::string& out, std::uint64_t value) {
  char digits[16];
  std::size_t count = 0;
  // The body runs once even for 0, which gives "0". Digits come out lowest first (0x1a as "a",
  // "1"), hence the backward loop after it.
  do {
    digits[count++] = "0123456789abcdef"[value % 16];
    value /= 16;
  } while (value != 0);
  while (count > 0) out += digits[--count];
}

}  // namespace

std::uint32_t processInTemporaryName(const char* name, const TemporaryNameForm& form) {
  const std::size_t prefixLength = std::strlen(form.prefix);
  // An empty prefix would match every name, so a form without one recognises none.
  if (prefixLength == 0 || std::strncmp(name, form.prefix, prefixLength) != 0) return 0;
  const char* rest = name + prefixLength;
  std::uint64_t process = 0;
  std::uint64_t number = 0;
  if (!readHex(rest, longestProcess, process)) return 0;
  const bool numbered = *rest == '-';
  if (numbered && !readHex(++rest, form.longestNumber, number)) return 0;
  if (!numbered && !form.numberOptional) return 0;
  if (std::strcmp(rest, form.suffix) != 0) return 0;
  return static_cast<std::uint32_t>(process);
}

std::string temporaryNameOf(const TemporaryNameForm& form, std::uint32_t process, std::uint64_t number) {
  std::string name = form.prefix;
  appendHex(name, process);
  name += '-';
  appendHex(name, number);
  return name + form.suffix;
}

std::string temporaryNameOf(const TemporaryNameForm& form, std::uint32_t process) {
  std::string name = form.prefix;
  appendHex(name, process);
  return name + form.suffix;
}
