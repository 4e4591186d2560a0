// One token of a resource script, with where it came from.
#pragma once

#include <cstdint>
#include <string>

#include "tools/rc/Diagnostic.h"

namespace rc {

struct Token {
  enum class Kind { Identifier, Number, String, Punctuator, End };

  Kind kind = Kind::End;
  // The identifier or punctuator as written; for a string, its decoded bytes.
  std::string text;
  uint32_t number = 0;
  Location where;
  // Directives are recognised by a "#" that starts a line; their bodies end
  // at the end of the line, after any backslash continuations.
  bool startsLine = false;
  bool spaceBefore = false;
  int logicalLine = 0;

  bool is(Kind k, const char* t) const { return kind == k && text == t; }
  bool isPunctuator(const char* t) const { return is(Kind::Punctuator, t); }
  bool isIdentifier(const char* t) const { return is(Kind::Identifier, t); }
};

}  // namespace rc
