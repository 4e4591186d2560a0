/*
 * Edits its own copy of the subject in one routine, and in the other cuts a fixed buffer down to
 * the length that was formatted.
 */
#include "app/StringTools.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

std::string replaceAll(std::string subject, const std::string& from, const std::string& to) {
  if (from.empty()) return subject;
  std::size_t at = subject.find(from);
  while (at != std::string::npos) {
    subject.replace(at, from.size(), to);
    // Turning "a" into "aa" in "aba" goes on at 2, past the inserted text, and ends with "aabaa".
    at = subject.find(from, at + to.size());
  }
  return subject;
}

std::string formatString(const char* format, ...) {
  constexpr std::size_t bufferSize = 1024;
  std::string text(bufferSize, '\0');
  va_list values;
  va_start(values, format);
  int produced = std::vsnprintf(&text[0], bufferSize, format, values);
  va_end(values);
  // A runtime that reports truncation as -1 leaves the count to the text itself.
  std::size_t length = produced < 0 ? std::strlen(text.c_str()) : static_cast<std::size_t>(produced);
  // vsnprintf returns the length the whole text needs, so a text of 1500 characters is cut to
  // 1023.
  text.resize(length < bufferSize ? length : bufferSize - 1);
  return text;
}
