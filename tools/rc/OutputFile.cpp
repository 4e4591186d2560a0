/*
 * Builds the complete contents under a temporary name, and only a successful rename makes them
 * visible under path; failures after the file's creation remove the temporary.
 */
#include "tools/rc/OutputFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace rc {

bool writeOutputFile(const std::string& path, const std::string& contents, std::string& whyNot) {
  // The process id keeps two runs writing the same path from sharing a temporary.
  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    whyNot = "cannot create " + temporary + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  // fclose may overwrite errno, so the value left by fwrite is saved first.
  const int savedErrno = errno;
  // fclose flushes what stdio still buffers, so a full disk may show only here.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    whyNot = "cannot write " + temporary + ": " + std::strerror(written ? errno : savedErrno);
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    whyNot = "cannot rename " + temporary + " to " + path + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace rc
