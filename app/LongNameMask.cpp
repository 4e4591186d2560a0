#include "app/LongNameMask.h"

namespace {

constexpr std::size_t none = std::string::npos;

char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// The index after the character that starts at `at`.
std::size_t nextCharacter(const std::string& name, std::size_t at) {
  ++at;
  while (at < name.size() && isContinuationByte(name[at])) ++at;
  return at;
}

class Matcher {
 public:
  // guarded: the index of the name's dot that no wildcard may take, or none.
  Matcher(const std::string& theMask, const std::string& theName, std::size_t guardedDot)
      : mask(theMask), name(theName), guarded(guardedDot) {}

  bool matches(std::size_t m, std::size_t n) const {
    if (m == mask.size()) return n == name.size();
    if (n == name.size()) return restMatchesNothing(m);
    const char c = mask[m];
    if (c == '*') {
      // Each place the run may end, the shortest first.
      for (std::size_t end = n;; end = nextCharacter(name, end)) {
        if (matches(m + 1, end)) return true;
        if (end == name.size() || end == guarded) return false;
      }
    }
    if (c == '?') return n != guarded && matches(m + 1, nextCharacter(name, n));
    return folded(c) == folded(name[n]) && matches(m + 1, n + 1);
  }

 private:
  // At the end of the name: what is left of the mask matches nothing there
  // only if it is stars, or a final ".*".
  bool restMatchesNothing(std::size_t m) const {
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size() || mask.compare(m, none, ".*") == 0;
  }

  const std::string& mask;
  const std::string& name;
  std::size_t guarded;
};

}  // namespace

bool longNameMatches(const std::string& mask, const std::string& name) {
  std::size_t kept = mask.size();
  while (kept > 0 && mask[kept - 1] == '.') --kept;
  if (kept == mask.size()) return Matcher(mask, name, none).matches(0, 0);
  // "abc." is "abc" with the name's last dot out of the wildcards' reach.
  return Matcher(mask.substr(0, kept), name, name.rfind('.')).matches(0, 0);
}
