/*
 * Lexes the script and walks its tokens: a line that starts with "#" goes to directive(), and
 * other tokens in a taken branch go through expand() into output_. An #include re-enters
 * processFile() at that point, so the included tokens land in place and its macros stay defined
 * for what follows. Macros, open conditionals and output are shared by all files of a run. Each
 * step returns false on failure and the callers stop at once, leaving the first diagnostic in
 * error_.
 */
#include "tools/rc/Preprocessor.h"

#include <filesystem>
#include <system_error>

#include "tools/rc/Constants.h"
#include "tools/rc/FileText.h"
#include "tools/rc/Lexer.h"

namespace fs = std::filesystem;

namespace rc {

namespace {

// Deep enough for any real header chain, shallow enough to stop an include
// cycle long before the stack runs out.
constexpr int maxIncludeDepth = 32;

// The error_code overload does not throw, so a path that cannot be examined simply counts as no
// file.
bool isFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::string canonicalName(const std::string& path) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? path : canonical.string();
}

}  // namespace

Preprocessor::Preprocessor(std::vector<std::string> includeDirs) : includeDirs_(std::move(includeDirs)) {
  // Constants enter as ordinary one-token macros, so #ifdef sees them and a #define in the script
  // replaces them.
  for (const Constant& constant : builtinConstants()) {
    Token value;
    value.kind = Token::Kind::Number;
    value.text = std::to_string(constant.value);
    value.number = constant.value;
    macros_[constant.name] = {value};
  }
}

// Keeps the first error only, and returns false so that callers can fail in one statement.
bool Preprocessor::fail(const Location& where, const std::string& message) {
  if (!error_) error_.emplace(where, message);
  return false;
}

std::string Preprocessor::locate(const std::string& name, const std::string& includingFile) const {
  fs::path wanted(name);
  if (wanted.is_absolute()) return isFile(wanted) ? name : std::string();
  fs::path beside = fs::path(includingFile).parent_path() / wanted;
  if (isFile(beside)) return beside.string();
  for (const std::string& dir : includeDirs_) {
    fs::path candidate = fs::path(dir) / wanted;
    if (isFile(candidate)) return candidate.string();
  }
  return std::string();
}

bool Preprocessor::run(const std::string& path) {
  if (!processFile(path, Location{"kelvane_rc", 0}, 0)) return false;
  Token end;
  end.kind = Token::Kind::End;
  end.where = Location{path, 0};
  // The end marker borrows the last token's location, so an error at the end of input points at
  // real text.
  if (!output_.empty()) end.where = output_.back().where;
  output_.push_back(end);
  return true;
}

bool Preprocessor::processFile(const std::string& path, const Location& includedFrom, int depth) {
  const std::string canonical = canonicalName(path);
  if (onceFiles_.count(canonical) != 0) return true;
  std::string whyNot;
  std::optional<std::string> text = readFileText(path, whyNot);
  if (!text) return fail(includedFrom, whyNot);
  filesRead_.push_back(canonical);
  Lexer lexer(path, *text);
  std::optional<std::vector<Token>> tokens = lexer.run();
  if (!tokens) {
    if (!error_) error_ = lexer.error();
    return false;
  }
  fileStack_.push_back(canonical);
  // A count above this after the file's tokens means a conditional was opened here and not closed;
  // it may not continue in the including file.
  const size_t openBefore = conditionals_.size();
  bool ok = processTokens(*tokens, depth);
  if (ok && conditionals_.size() > openBefore)
    ok = fail(conditionals_.back().where, "#ifdef or #ifndef without #endif");
  conditionals_.resize(openBefore);
  fileStack_.pop_back();
  return ok;
}

bool Preprocessor::processTokens(const std::vector<Token>& tokens, int depth) {
  for (size_t i = 0; i < tokens.size() && tokens[i].kind != Token::Kind::End;) {
    const Token& token = tokens[i];
    if (token.startsLine && token.isPunctuator("#")) {
      Line line;
      // Only the End token or a new logical line stops this loop, so the token list must finish
      // with End.
      for (; tokens[i].kind != Token::Kind::End && tokens[i].logicalLine == token.logicalLine; ++i) {
        line.push_back(tokens[i]);
      }
      if (!directive(line, depth)) return false;
      continue;
    }
    if (active()) {
      std::set<std::string> expanding;
      if (!expand(token, expanding, token.where, 0)) return false;
    }
    ++i;
  }
  return true;
}

bool Preprocessor::directive(const Line& line, int depth) {
  if (line.size() == 1) return true;  // a lone "#" is the null directive
  const Token& name = line[1];
  // Conditionals are handled even in a skipped branch; otherwise a nested #endif there would close
  // the outer one.
  if (name.isIdentifier("ifdef") || name.isIdentifier("ifndef") || name.isIdentifier("else") ||
      name.isIdentifier("endif")) {
    return conditional(line);
  }
  if (!active()) return true;
  if (name.isIdentifier("include")) return include(line, depth);
  if (name.isIdentifier("define")) return define(line);
  if (name.isIdentifier("pragma")) {
    if (line.size() == 3 && line[2].isIdentifier("once")) {
      onceFiles_.insert(fileStack_.back());
      return true;
    }
    return fail(name.where, "unsupported #pragma; only #pragma once is known");
  }
  return fail(name.where, "unsupported directive #" + name.text +
                              "; known are #include, #define, #ifdef, #ifndef, #else, #endif and #pragma once");
}

bool Preprocessor::include(const Line& line, int depth) {
  const Token& directive = line[1];
  // Comes before the size check because a name in angle brackets spans several tokens.
  if (line.size() >= 3 && line[2].isPunctuator("<")) return true;  // a system header: see Constants.h
  if (line.size() != 3 || line[2].kind != Token::Kind::String) {
    return fail(directive.where, "#include wants \"file\" or <file>");
  }
  // The script itself has depth 0, so a file at depth 32 is still read, but an #include inside it
  // fails.
  if (depth + 1 > maxIncludeDepth) return fail(directive.where, "#include nested too deeply (an include cycle?)");
  const std::string found = locate(line[2].text, directive.where.file);
  if (found.empty()) return fail(directive.where, "cannot find include file \"" + line[2].text + "\"");
  return processFile(found, directive.where, depth + 1);
}

bool Preprocessor::define(const Line& line) {
  if (line.size() < 3 || line[2].kind != Token::Kind::Identifier) {
    return fail(line[1].where, "#define wants a name");
  }
  // The space decides: "#define A(x)" is refused, while "#define A (1)" defines A as the three
  // tokens ( 1 ).
  if (line.size() > 3 && line[3].isPunctuator("(") && !line[3].spaceBefore) {
    return fail(line[2].where, "function-like macros are not supported (#define " + line[2].text + "(...))");
  }
  // A later #define replaces an earlier one. With nothing after the name the body is empty: the
  // macro counts as defined and expands to no tokens.
  macros_[line[2].text] = Line(line.begin() + 3, line.end());
  return true;
}

bool Preprocessor::conditional(const Line& line) {
  const Token& name = line[1];
  if (name.isIdentifier("ifdef") || name.isIdentifier("ifndef")) {
    if (line.size() != 3 || line[2].kind != Token::Kind::Identifier) {
      return fail(name.where, "#" + name.text + " wants exactly one name");
    }
    const bool defined = macros_.count(line[2].text) != 0;
    const bool taken = name.isIdentifier("ifdef") ? defined : !defined;
    // Remembers whether the surrounding code was active, because #else needs it after this entry
    // has become the top one.
    conditionals_.push_back(Conditional{name.where, active() && taken, active(), false});
    return true;
  }
  if (conditionals_.empty()) return fail(name.where, "#" + name.text + " without #ifdef or #ifndef");
  Conditional& open = conditionals_.back();
  if (name.isIdentifier("else")) {
    if (open.sawElse) return fail(name.where, "a second #else for the same #ifdef");
    open.sawElse = true;
    // Inside a skipped branch parentActive is false, so both halves stay off. Elsewhere #else
    // flips the state: a taken #ifdef goes from true to false.
    open.active = open.parentActive && !open.active;
    return true;
  }
  conditionals_.pop_back();
  return true;
}

// A macro does not expand inside its own expansion, as in C, so a macro that
// names itself cannot loop.
bool Preprocessor::expand(const Token& token, std::set<std::string>& expanding, const Location& where, int depth) {
  // Only identifiers are looked up, so a string whose text equals a macro name stays a string.
  auto macro = token.kind == Token::Kind::Identifier ? macros_.find(token.text) : macros_.end();
  if (macro == macros_.end() || expanding.count(token.text) != 0) {
    Token placed = token;
    // Tokens from a macro body take the location of the use, so later errors point there and not
    // at the #define.
    placed.where = where;
    output_.push_back(placed);
    return true;
  }
  if (depth > 200) return fail(where, "macro " + token.text + " expands too deeply");
  expanding.insert(token.text);
  const Line body = macro->second;
  for (const Token& part : body) {
    if (!expand(part, expanding, where, depth + 1)) return false;
  }
  // Blocks the name only during its own expansion. With A defined as 1 and B as "A A", the second
  // A still expands, giving 1 1.
  expanding.erase(token.text);
  return true;
}

}  // namespace rc
