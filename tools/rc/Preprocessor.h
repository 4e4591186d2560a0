// The part of the C preprocessor that resource scripts use: #include of our
// own headers, object-like #define, #ifdef/#ifndef/#else/#endif and
// #pragma once. The result is one token stream with every macro expanded.
// The built-in constants act as macros that <windows.h> would have defined.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/rc/Diagnostic.h"
#include "tools/rc/Token.h"

namespace rc {

class Preprocessor {
 public:
  explicit Preprocessor(std::vector<std::string> includeDirs);

  bool run(const std::string& path);
  const std::vector<Token>& tokens() const { return output_; }
  // Every file read, for the build's dependency list.
  const std::vector<std::string>& filesRead() const { return filesRead_; }
  const std::optional<Diagnostic>& error() const { return error_; }

  // Where a file named in a script is found: next to the including file,
  // then in the include directories. Empty when it is nowhere.
  std::string locate(const std::string& name, const std::string& includingFile) const;

 private:
  struct Conditional {
    Location where;
    bool active;  // the current branch is taken
    bool parentActive;
    bool sawElse;
  };
  using Line = std::vector<Token>;

  bool processFile(const std::string& path, const Location& includedFrom, int depth);
  bool processTokens(const std::vector<Token>& tokens, int depth);
  bool directive(const Line& line, int depth);
  bool include(const Line& line, int depth);
  bool define(const Line& line);
  bool conditional(const Line& line);
  bool active() const { return conditionals_.empty() || conditionals_.back().active; }
  bool expand(const Token& token, std::set<std::string>& expanding, const Location& where, int depth);
  bool fail(const Location& where, const std::string& message);

  std::vector<std::string> includeDirs_;
  std::map<std::string, std::vector<Token>> macros_;
  std::set<std::string> onceFiles_;
  std::vector<Conditional> conditionals_;
  std::vector<Token> output_;
  std::vector<std::string> filesRead_;
  std::vector<std::string> fileStack_;
  std::optional<Diagnostic> error_;
};

}  // namespace rc
