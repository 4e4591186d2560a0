#include "app/DisplayPath.h"

#include "platform/win32.h"

namespace {

const char ellipsis[] = "\xE2\x80\xA6";

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where each character starts: a byte that does not continue a sequence.
std::size_t startOfCharacter(const std::string& text, std::size_t index) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isContinuation(text[i])) continue;
    if (at++ == index) return i;
  }
  return text.size();
}

}  // namespace

std::string displayPath(const std::string& path, const std::string& folder) {
  const bool below = !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
  const std::string rest = below ? path.substr(folder.size()) : path;
  // A folder given with its own separator at its end meets the one the job
  // adds ("/src/" + "\\"): one is shown. A path's leading pair (a network
  // share's "\\server") stays.
  std::string shown;
  shown.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const bool separator = rest[i] == '\\' || rest[i] == '/';
    if (separator && i > 1 && !shown.empty() && shown.back() == platformPathSeparator) continue;
    shown += separator ? platformPathSeparator : rest[i];
  }
  return shown;
}

std::size_t characterCount(const std::string& text) {
  std::size_t count = 0;
  for (char c : text) count += isContinuation(c) ? 0 : 1;
  return count;
}

// The end gets the larger half: it holds the file's own name.
std::string shortenedInTheMiddle(const std::string& text, std::size_t width) {
  const std::size_t count = characterCount(text);
  if (count <= width) return text;
  if (width == 0) return std::string();
  const std::size_t kept = width - 1;
  const std::size_t head = kept / 2;
  const std::size_t tail = kept - head;
  return text.substr(0, startOfCharacter(text, head)) + ellipsis + text.substr(startOfCharacter(text, count - tail));
}
