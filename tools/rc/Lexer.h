// Splits the text of one resource script or header into tokens. Comments and
// whitespace go; strings arrive decoded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/rc/Diagnostic.h"
#include "tools/rc/Token.h"

namespace rc {

class Lexer {
 public:
  Lexer(std::string file, const std::string& text);

  // All tokens of the text, ending with an End token; nothing on error.
  std::optional<std::vector<Token>> run();
  const std::optional<Diagnostic>& error() const { return error_; }

 private:
  bool next(std::vector<Token>& out);
  bool skipSpaceAndComments();
  bool readIdentifier(Token& token);
  bool readNumber(Token& token);
  bool readString(Token& token);
  bool readEscape(std::string& text);
  char peek(size_t ahead = 0) const;
  bool fail(const std::string& message);

  std::string file_;
  const std::string& text_;
  size_t pos_ = 0;
  int line_ = 1;
  int logicalLine_ = 1;
  bool atLineStart_ = true;
  bool sawSpace_ = false;
  std::optional<Diagnostic> error_;
};

}  // namespace rc
