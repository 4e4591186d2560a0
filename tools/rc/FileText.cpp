/*
 * Loads a file in one read after measuring it, so the size limit is checked before memory is set
 * aside.
 */
#include "tools/rc/FileText.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace rc {

std::optional<std::string> readFileText(const std::string& path, std::string& whyNot) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    whyNot = std::string("cannot open ") + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 when the stream cannot seek, as with a pipe.
  if (size < 0) {
    whyNot = "cannot read " + path;
    return std::nullopt;
  }
  if (static_cast<unsigned long long>(size) > maxInputSize) {
    whyNot = path + " is too large (more than 64 MiB)";
    return std::nullopt;
  }
  in.seekg(0, std::ios::beg);
  std::string text(static_cast<size_t>(size), '\0');
  // A short read sets failbit, so a file that shrank since it was measured is reported rather than
  // returned padded with zeros.
  if (!in.read(&text[0], size)) {
    whyNot = "cannot read " + path;
    return std::nullopt;
  }
  return text;
}

}  // namespace rc
