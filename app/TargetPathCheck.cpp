/*
 * Splits a path or a separator at its slashes and judges the parts by themselves, without touching
 * the disk. The three checks share the splitting and differ in which parts they look at and under
 * which rules.
 */
#include "app/TargetPathCheck.h"

#include <vector>

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Every part between separators, the empty ones included.
std::vector<std::string> partsOf(const std::string& path) {
  // Starts with one part, so even an empty path yields a single empty part and front and back can
  // be called on the result.
  std::vector<std::string> parts(1);
  for (char c : path) {
    if (isSeparator(c))
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

bool isDotsAndSpaces(const std::string& part) {
  return !part.empty() && part.find_first_not_of(". ") == std::string::npos;
}

bool isSpecial(const std::string& component, PathRules rules) {
  if (rules == PathRules::posix) return component == "." || component == "..";
  return isDotsAndSpaces(component) || component.find(':') != std::string::npos;
}

}  // namespace

bool staysInsideDestination(const std::string& belowDestination, PathRules rules) {
  const std::vector<std::string> components = partsOf(belowDestination);
  if (components.front().empty() || components.back().empty()) return false;
  for (const std::string& component : components) {
    if (isSpecial(component, rules)) return false;
  }
  return true;
}

bool separatorHasDotsOnlyPart(const std::string& separator) {
  const std::vector<std::string> parts = partsOf(separator);
  // Skips the first and last parts: "a/../b" is caught by its middle part, while "../" splits into
  // ".." and an empty part and passes here.
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    if (isDotsAndSpaces(parts[i])) return true;
  }
  return false;
}

bool separatorEndsAFolderTrimmed(const std::string& separator, PathRules rules) {
  if (rules == PathRules::posix) return false;
  const std::vector<std::string> parts = partsOf(separator);
  // Leaves out only the last part, which no slash ends: "./" is caught, "/." is not.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (!part.empty() && (part.back() == '.' || part.back() == ' ')) return true;
  }
  return false;
}
