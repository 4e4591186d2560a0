#include "platform/posix/kernel32/DescriptorName.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace win32posix {

bool descriptorName(int fd, std::string& name) {
  struct stat status;
  if (fstat(fd, &status) != 0) return false;
  // The kernel would then add " (deleted)" to the last name the file had.
  if (status.st_nlink == 0 && !S_ISDIR(status.st_mode)) {
    errno = ENOENT;
    return false;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink(self.c_str(), buffer.data(), buffer.size());
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) < buffer.size()) {
      name.assign(buffer.data(), static_cast<std::size_t>(length));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace win32posix
