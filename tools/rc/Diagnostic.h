// Where something was read, and what went wrong there.
#pragma once

#include <string>
#include <utility>

namespace rc {

struct Location {
  std::string file;
  int line = 0;
};

class Diagnostic {
 public:
  Diagnostic(Location where, std::string message) : where_(std::move(where)), message_(std::move(message)) {}

  // "file:line: error: message", the form editors and build logs jump to.
  std::string text() const {
    std::string located = where_.file;
    if (where_.line > 0) located += ":" + std::to_string(where_.line);
    return located + ": error: " + message_;
  }

 private:
  Location where_;
  std::string message_;
};

}  // namespace rc
