/*
 * Tests a name against up to three readings of a mask, from the mask as given to looser ones, and
 * stops at the first that fits. Each reading goes through the same matcher, which remembers only
 * its latest star to go back to. Matching and ordering share one case fold, so letters that match
 * also sort alike until the final tie-break.
 */
#include "platform/posix/kernel32/WildcardMask.h"

namespace win32posix {
namespace {

unsigned char folded(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

std::size_t nextCharacter(const std::string& name, std::size_t at) {
  ++at;
  while (at < name.size() && isContinuationByte(name[at])) ++at;
  return at;
}

// Greedy matching that falls back to the last "*": linear in practice and
// never exponential, whatever the mask.
bool globMatches(const std::string& mask, const std::string& name) {
  std::size_t m = 0;
  std::size_t n = 0;
  std::size_t starMask = std::string::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      // The star takes nothing at first; its place is kept so that it can take more later.
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && mask[m] == '?') {
      ++m;
      n = nextCharacter(name, n);
    } else if (m < mask.size() && folded(mask[m]) == folded(name[n])) {
      ++m;
      ++n;
    } else if (starMask != std::string::npos) {
      // The latest star takes one more character and the rest of the mask is tried again: "*ab" on
      // "aab" fails at the second "a", then matches from there.
      m = starMask + 1;
      n = nextCharacter(name, starName);
      starName = n;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// A mask of dots alone is returned unchanged, not emptied.
std::string withoutTrailingDots(const std::string& mask) {
  std::size_t end = mask.find_last_not_of('.');
  return end == std::string::npos ? mask : mask.substr(0, end + 1);
}

bool endsWithDotStar(const std::string& mask) {
  return mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0;
}

}  // namespace

bool hasWildcards(const std::string& mask) { return mask.find_first_of("*?") != std::string::npos; }

bool matchesMask(const std::string& mask, const std::string& name) {
  if (globMatches(mask, name)) return true;  // a POSIX name may itself end with a dot
  const std::string effective = withoutTrailingDots(mask);
  if (globMatches(effective, name)) return true;
  // "noext.*" is tried here as "noext", and "*.*" as "*".
  return endsWithDotStar(effective) && globMatches(effective.substr(0, effective.size() - 2), name);
}

bool comesBefore(const std::string& left, const std::string& right) {
  const std::size_t common = left.size() < right.size() ? left.size() : right.size();
  for (std::size_t i = 0; i < common; ++i) {
    if (folded(left[i]) != folded(right[i])) return folded(left[i]) < folded(right[i]);
  }
  if (left.size() != right.size()) return left.size() < right.size();
  // Only names that differ just in case get here, so "A" comes before "a" and different names
  // never tie.
  return left < right;  // std::string compares bytes as unsigned
}

}  // namespace win32posix
