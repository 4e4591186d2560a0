/*
 * Cuts a private copy of the command line into arguments in place, so the recorded starts are
 * valid only while that copy lives.
 */
#include "app/ArgumentList.h"

#include <cstring>

#include "platform/win32.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char* skipBlanks(char* p) {
  while (isBlank(*p)) ++p;
  return p;
}

char* findClosingQuote(char* p) {
  while (*p != '\0' && *p != '"') ++p;
  return p;
}

char* findBlank(char* p) {
  while (*p != '\0' && !isBlank(*p)) ++p;
  return p;
}

}  // namespace

ArgumentList::ArgumentList() : ArgumentList(GetCommandLineA()) {}

ArgumentList::ArgumentList(const char* line) {
  if (line == nullptr) return;
  const std::size_t size = std::strlen(line) + 1;
  lineCopy.reset(new char[size]);
  std::memcpy(lineCopy.get(), line, size);
  split();
}

void ArgumentList::store(char* start) {
  argumentStarts[argumentCount] = start;
  ++argumentCount;
  // Stays in range after the last permitted argument, as the array has one spare entry.
  argumentStarts[argumentCount] = nullptr;
}

void ArgumentList::split() {
  char* p = lineCopy.get();
  while (*p != '\0') {
    p = skipBlanks(p);
    if (*p == '\0') return;
    if (*p == '"') {
      ++p;
      store(p);
      // The closing quote ends the argument even without a blank: "a b"c gives a b, then c.
      p = findClosingQuote(p);
    } else {
      store(p);
      p = findBlank(p);
    }
    // At the line's own NUL, p stays put, or the loop would read past the copy.
    if (*p != '\0') *p++ = '\0';
    if (argumentCount == maximumArguments) return;
  }
}
