/*
 * Turns source text into tokens in one forward pass over pos_. run calls next until it yields an
 * End token; next skips whitespace and comments, stamps the token with its position and line
 * flags, and picks a reader by the first character. The readers advance pos_ past what they
 * accept. A failure goes through fail, which keeps the first error, and makes run return nothing.
 * A Lexer serves for one run, and the text must outlive it, since it is held by reference.
 */
#include "tools/rc/Lexer.h"

#include <cstring>

namespace rc {

namespace {

bool isIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isIdentifierChar(char c) { return isIdentifierStart(c) || isDigit(c); }

// 99 is larger than any base used here, so a character that is no digit fails the "less than base"
// tests.
int digitValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Printable characters appear in quotes and the rest as hex, so a newline reads as byte 0x0a.
std::string describe(char c) {
  auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x21 && byte < 0x7f) return std::string("'") + c + "'";
  static const char hex[] = "0123456789abcdef";
  return std::string("byte 0x") + hex[byte >> 4] + hex[byte & 15];
}

}  // namespace

Lexer::Lexer(std::string file, const std::string& text) : file_(std::move(file)), text_(text) {}

std::optional<std::vector<Token>> Lexer::run() {
  std::vector<Token> tokens;
  while (true) {
    if (!next(tokens)) return std::nullopt;
    // next appends exactly one token when it succeeds, so back() is the token just read.
    if (tokens.back().kind == Token::Kind::End) return tokens;
  }
}

// Past the end this gives '\0', so the readers can look ahead without a bound check of their own.
char Lexer::peek(size_t ahead) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }

bool Lexer::fail(const std::string& message) {
  if (!error_) error_.emplace(Location{file_, line_}, message);
  return false;
}

bool Lexer::next(std::vector<Token>& out) {
  sawSpace_ = false;
  if (!skipSpaceAndComments()) return false;
  Token token;
  token.where = Location{file_, line_};
  token.startsLine = atLineStart_;
  token.spaceBefore = sawSpace_;
  token.logicalLine = logicalLine_;
  atLineStart_ = false;
  char c = peek();
  bool ok = true;
  if (pos_ >= text_.size()) {
    token.kind = Token::Kind::End;
  } else if (c == 'L' && peek(1) == '"') {
    return fail("wide strings (L\"...\") are not supported; write a plain string");
  } else if (isIdentifierStart(c)) {
    ok = readIdentifier(token);
  } else if (isDigit(c)) {
    ok = readNumber(token);
  } else if (c == '"') {
    ok = readString(token);
  } else if (std::strchr("#,|&+-~()<>{}./*:;=!%^[]?'@$`", c) != nullptr) {
    token.kind = Token::Kind::Punctuator;
    token.text = std::string(1, c);
    ++pos_;
  } else {
    return fail("unexpected " + describe(c));
  }
  if (!ok) return false;
  out.push_back(std::move(token));
  return true;
}

bool Lexer::skipSpaceAndComments() {
  while (pos_ < text_.size()) {
    char c = peek();
    if (c == '\n') {
      ++line_;
      ++logicalLine_;
      atLineStart_ = true;
      ++pos_;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++pos_;
    } else if (c == '\\' && (peek(1) == '\n' || (peek(1) == '\r' && peek(2) == '\n'))) {
      // a continued line: the next physical line belongs to this one
      pos_ += peek(1) == '\n' ? 2 : 3;
      // A continued line advances line_ only, so tokens joined by a backslash share one
      // logicalLine while errors still name the physical line.
      ++line_;
    } else if (c == '/' && peek(1) == '/') {
      while (pos_ < text_.size() && peek() != '\n') ++pos_;
    } else if (c == '/' && peek(1) == '*') {
      // Kept so that an unterminated comment is reported where it opens, not at the end of the
      // file.
      const int startLine = line_;
      pos_ += 2;
      while (pos_ < text_.size() && !(peek() == '*' && peek(1) == '/')) {
        if (peek() == '\n') {
          ++line_;
          ++logicalLine_;
        }
        ++pos_;
      }
      if (pos_ >= text_.size()) {
        line_ = startLine;
        return fail("unterminated comment");
      }
      pos_ += 2;
    } else {
      return true;
    }
    sawSpace_ = true;
  }
  return true;
}

bool Lexer::readIdentifier(Token& token) {
  token.kind = Token::Kind::Identifier;
  size_t start = pos_;
  while (isIdentifierChar(peek())) ++pos_;
  token.text = text_.substr(start, pos_ - start);
  return true;
}

// Decimal, 0x hexadecimal or 0 octal, as in C, with optional L or U suffixes.
bool Lexer::readNumber(Token& token) {
  token.kind = Token::Kind::Number;
  size_t start = pos_;
  unsigned base = 10;
  if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
    base = 16;
    pos_ += 2;
    if (digitValue(peek()) >= 16) return fail("malformed number: 0x without digits");
  } else if (peek() == '0') {
    base = 8;
  }
  uint64_t value = 0;
  // The octal loop also lets 8 and 9 in, so that 089 gets its own message instead of ending the
  // number at 0.
  while (digitValue(peek()) < static_cast<int>(base) || (base == 8 && isDigit(peek()))) {
    if (digitValue(peek()) >= static_cast<int>(base))
      return fail("malformed number: digit " + describe(peek()) + " in an octal number");
    value = value * base + static_cast<unsigned>(digitValue(peek()));
    // Tested after each digit: value was at most 0xFFFFFFFF before, so value * 16 + 15 stays far
    // inside 64 bits however long the number is.
    if (value > 0xFFFFFFFFu)
      return fail("number " + text_.substr(start, pos_ + 1 - start) + "... does not fit in 32 bits");
    ++pos_;
  }
  while (peek() == 'L' || peek() == 'l' || peek() == 'U' || peek() == 'u') ++pos_;
  // After the suffixes no letter or digit may follow: 12ab stops at the a.
  if (isIdentifierChar(peek())) return fail("malformed number near " + describe(peek()));
  token.text = text_.substr(start, pos_ - start);
  token.number = static_cast<uint32_t>(value);
  return true;
}

// A string: "" stands for one quote; \\, \n, \r and \t are the escapes.
bool Lexer::readString(Token& token) {
  token.kind = Token::Kind::String;
  ++pos_;
  while (true) {
    char c = peek();
    if (pos_ >= text_.size() || c == '\n' || c == '\r') return fail("unterminated string");
    // The doubled quote must be tried before the closing one: "a""b" is read as a"b, not as two
    // strings.
    if (c == '"' && peek(1) == '"') {
      token.text += '"';
      pos_ += 2;
    } else if (c == '"') {
      ++pos_;
      return true;
    } else if (c == '\\') {
      if (!readEscape(token.text)) return false;
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      return fail("only ASCII text is supported in strings (found " + describe(c) + ")");
    } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
      return fail("control character " + describe(c) + " in a string");
    } else {
      token.text += c;
      ++pos_;
    }
  }
}

// On entry pos_ is at the backslash, and it moves only after success. A backslash before a line
// end is an error here, so a string cannot be continued onto the next line.
bool Lexer::readEscape(std::string& text) {
  char c = peek(1);
  switch (c) {
    case '\\':
      text += '\\';
      break;
    case 'n':
      text += '\n';
      break;
    case 'r':
      text += '\r';
      break;
    case 't':
      text += '\t';
      break;
    case '"':
      return fail("use \"\" to put \" in a string");
    default:
      if (c == '\0' || c == '\n' || c == '\r') return fail("unterminated string");
      return fail("unsupported escape \\ followed by " + describe(c) +
                  " in a string; only \\\\, \\n, \\r and \\t are known");
  }
  pos_ += 2;
  return true;
}

}  // namespace rc
