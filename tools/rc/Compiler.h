// Turns a parsed script into its binary resources: each dialog into its
// template, each icon into its images and group directory.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/rc/Diagnostic.h"
#include "tools/rc/Preprocessor.h"
#include "tools/rc/Resource.h"
#include "tools/rc/Script.h"

namespace rc {

class Compiler {
 public:
  // Icon files are looked up as include files are.
  explicit Compiler(const Preprocessor& files) : files_(files) {}

  std::optional<std::vector<Resource>> run(const Script& script);
  // The icon files read, for the build's dependency list.
  const std::vector<std::string>& filesRead() const { return filesRead_; }
  const std::optional<Diagnostic>& error() const { return error_; }

 private:
  bool icon(const IconStatement& statement, std::vector<Resource>& out);
  bool add(Resource resource, const Location& where, std::vector<Resource>& out);
  bool fail(const Location& where, const std::string& message);

  const Preprocessor& files_;
  // RT_ICON ids are handed out in order, one per image, as windres does.
  uint32_t nextImageId_ = 1;
  std::set<std::pair<uint16_t, uint16_t>> used_;
  std::vector<std::string> filesRead_;
  std::optional<Diagnostic> error_;
};

}  // namespace rc
