// CopyFileA. The data is written under a temporary name in the target's folder
// and renamed into place, so the target is always either the old file or the
// complete new one, and a copy that fails leaves the old target and no
// temporary file behind. The copy takes the source's permission bits (and so
// its read-only state, as on Windows) and its time of last write.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/kernel32/KernelCopy.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"

namespace win32posix {
namespace {

class OpenFile {
 public:
  explicit OpenFile(int descriptor) : fd(descriptor) {}
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int fd;
};

// Removed again unless it was renamed into place.
class TemporaryFile {
 public:
  ~TemporaryFile() {
    if (fd >= 0) close(fd);
    if (!path.empty() && !renamed) unlink(path.c_str());
  }

  bool create(const std::string& folder) {
    std::string name = (folder == "/" ? std::string() : folder) + "/.~copy-XXXXXX";
    fd = mkostemp(&name[0], O_CLOEXEC);
    if (fd < 0) return false;
    path = name;
    return true;
  }

  // Closing reports the write errors that some file systems keep until then.
  bool finish() {
    int descriptor = fd;
    fd = -1;
    return close(descriptor) == 0;
  }

  int fd = -1;
  std::string path;
  bool renamed = false;
};

DWORD targetError(const std::string& target, const struct stat& source, bool failIfExists) {
  struct stat existing;
  if (stat(target.c_str(), &existing) != 0) return errno == ENOENT ? ERROR_SUCCESS : win32ErrorFor(errno, target);
  if (failIfExists) return ERROR_FILE_EXISTS;
  // Windows cannot open the file for writing while it reads it, whichever name reached it.
  if (existing.st_dev == source.st_dev && existing.st_ino == source.st_ino) return ERROR_SHARING_VIOLATION;
  // Documented: a read-only target is not replaced.
  if (S_ISDIR(existing.st_mode) || (existing.st_mode & S_IWUSR) == 0) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

DWORD fillTemporary(int source, const struct stat& status, TemporaryFile& temporary) {
  int error = kernelCopy(source, temporary.fd);
  if (error != 0) return win32ErrorFor(error, temporary.path);
  const struct timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
  if (fchmod(temporary.fd, status.st_mode & 0777) != 0 || futimens(temporary.fd, times) != 0 || !temporary.finish()) {
    return win32ErrorFor(errno, temporary.path);
  }
  return ERROR_SUCCESS;
}

// Without replacing: renameat2 where the file system has it, else a hard link
// (the temporary name then goes with the destructor). Both fail if the target
// appeared meanwhile.
bool moveWithoutReplacing(TemporaryFile& temporary, const std::string& target) {
  if (renameat2(AT_FDCWD, temporary.path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    temporary.renamed = true;
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  return link(temporary.path.c_str(), target.c_str()) == 0;
}

DWORD moveIntoPlace(TemporaryFile& temporary, const std::string& target, bool failIfExists) {
  bool moved = false;
  if (failIfExists) {
    moved = moveWithoutReplacing(temporary, target);
  } else {
    moved = rename(temporary.path.c_str(), target.c_str()) == 0;
    temporary.renamed = moved;
  }
  if (moved) return ERROR_SUCCESS;
  if (errno == EEXIST) return ERROR_FILE_EXISTS;
  return win32ErrorFor(errno, target);
}

DWORD copyFile(const std::string& sourceName, const std::string& targetName, bool failIfExists) {
  // Non-blocking, so that a FIFO under the name cannot hang the call before it is refused.
  OpenFile source(open(sourceName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (source.fd < 0) return win32ErrorFor(errno, sourceName);
  struct stat status;
  if (fstat(source.fd, &status) != 0) return win32ErrorFor(errno, sourceName);
  if (!S_ISREG(status.st_mode)) return ERROR_ACCESS_DENIED;
  DWORD error = targetError(targetName, status, failIfExists);
  if (error != ERROR_SUCCESS) return error;
  TemporaryFile temporary;
  if (!temporary.create(parentOf(targetName))) return win32ErrorFor(errno, targetName);
  error = fillTemporary(source.fd, status, temporary);
  if (error != ERROR_SUCCESS) return error;
  return moveIntoPlace(temporary, targetName, failIfExists);
}

}  // namespace
}  // namespace win32posix

using namespace win32posix;

BOOL WINAPI CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  if (existingFileName == nullptr || newFileName == nullptr || existingFileName[0] == '\0' || newFileName[0] == '\0') {
    return fail(ERROR_PATH_NOT_FOUND);
  }
  DWORD error = copyFile(posixPath(existingFileName), posixPath(newFileName), failIfExists != FALSE);
  return error == ERROR_SUCCESS ? TRUE : fail(error);
}
