#include "platform/posix/kernel32/KernelCopy.h"

#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace win32posix {
namespace {

// A write past the process's file-size limit (RLIMIT_FSIZE) raises SIGXFSZ,
// which would end the process; Windows has no such signal, only a failed
// write. Ignored for the whole process, set up before main, so the write
// fails with EFBIG and the copy reports ERROR_FILE_TOO_LARGE.
const bool fileSizeSignalIgnored = [] { return signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }();

enum class Outcome { done, failed, unsupported };

// Errors that only say this way of copying is not available for these files.
bool meansUnsupported(int error) {
  return error == ENOSYS || error == EXDEV || error == EINVAL || error == EOPNOTSUPP || error == ENOTTY;
}

Outcome copyInKernel(int source, int target, int& error) {
  for (;;) {
    ssize_t copied = copy_file_range(source, nullptr, target, nullptr, 1 << 30, 0);
    if (copied == 0) return Outcome::done;
    if (copied > 0 || errno == EINTR) continue;
    error = errno;
    // The file positions have moved with what was copied, so a fallback
    // carries on from where the kernel stopped.
    return meansUnsupported(error) ? Outcome::unsupported : Outcome::failed;
  }
}

bool writeAll(int target, const char* data, std::size_t size, int& error) {
  while (size > 0) {
    ssize_t written = write(target, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

int copyByReading(int source, int target) {
  std::vector<char> buffer(1 << 17);
  int error = 0;
  for (;;) {
    ssize_t got = read(source, buffer.data(), buffer.size());
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (!writeAll(target, buffer.data(), static_cast<std::size_t>(got), error)) return error;
  }
}

}  // namespace

int kernelCopy(int source, int target) {
  static_cast<void>(fileSizeSignalIgnored);
  // A failed clone has written nothing, whatever its reason, so any failure
  // just moves on to the next way.
  if (ioctl(target, FICLONE, source) == 0) return 0;
  int error = 0;
  switch (copyInKernel(source, target, error)) {
    case Outcome::done:
      return 0;
    case Outcome::failed:
      return error;
    case Outcome::unsupported:
      break;
  }
  return copyByReading(source, target);
}

}  // namespace win32posix
