// CopyFileA. The copy is written into an unnamed file in the target's folder
// (O_TMPFILE) and linked into place only once it is complete, so that the
// target is always either the old file or the whole new one and a copy that
// fails, or a process killed at any moment, leaves no partial file under any
// name. A new name is linked straight to its place; a replacement is linked
// to a temporary name first and renamed over the old target. Where the file
// system has no unnamed files, the copy is written under a temporary name and
// renamed, as before. The copy takes the source's permission bits (and so its
// read-only state, as on Windows) and its time of last write, and is noted in
// the SyncLedger so that FlushFileBuffers on it is cheap after a sync.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/posix/kernel32/KernelCopy.h"
#include "platform/posix/kernel32/PathAt.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"
#include "platform/posix/kernel32/StaleCopies.h"
#include "platform/posix/kernel32/SyncLedger.h"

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

// The file being written, unnamed or under a temporary name, which goes again
// unless it reached the target's name.
class CopyTarget {
 public:
  explicit CopyTarget(const PathAt& target) : at(target) {}
  ~CopyTarget() {
    if (fd >= 0) close(fd);
    if (!temporary.empty()) unlinkat(at.folder(), temporary.c_str(), 0);
  }
  CopyTarget(const CopyTarget&) = delete;
  CopyTarget& operator=(const CopyTarget&) = delete;

  // 0 or errno.
  int create() {
    fd = openat(at.folder(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      unnamed = true;
      return 0;
    }
    // Refused by the file system (or by a kernel without unnamed files): a named temporary instead.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string name = copyTemporaryName();
      fd = openat(at.folder(), name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
      if (fd >= 0) {
        temporary = name;
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }

  // Links the unnamed file, or renames the temporary one, to the target's
  // name; an existing target is replaced only when `replace` is set. 0 or errno.
  int place(bool replace) {
    if (unnamed) return replace ? replaceWithUnnamed() : linkUnnamed(at.name());
    // Closing reports the write errors that some file systems keep until then.
    const int descriptor = fd;
    fd = -1;
    if (close(descriptor) != 0) return errno;
    if (!replace) return renameWithoutReplacing();
    if (renameat(at.folder(), temporary.c_str(), at.folder(), at.name()) != 0) return errno;
    temporary.clear();
    return 0;
  }

  // The placed file's state, for the SyncLedger.
  bool placedStatus(struct stat& status) const {
    return unnamed ? fstat(fd, &status) == 0 : fstatat(at.folder(), at.name(), &status, AT_SYMLINK_NOFOLLOW) == 0;
  }

  int fd = -1;

 private:
  // Before Linux 6.10, AT_EMPTY_PATH needed a capability most processes lack;
  // the link of /proc/self/fd is open to everyone.
  int linkUnnamed(const char* name) const {
    if (linkat(fd, "", at.folder(), name, AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return errno;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), at.folder(), name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
  }

  int replaceWithUnnamed() {
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
      temporary = copyTemporaryName();
      error = linkUnnamed(temporary.c_str());
    }
    if (error != 0) {
      temporary.clear();
      return error;
    }
    if (renameat(at.folder(), temporary.c_str(), at.folder(), at.name()) != 0) return errno;
    temporary.clear();
    return 0;
  }

  // renameat2 where the file system has it, else a hard link (the temporary
  // name then goes with the destructor). Both fail if the target appeared meanwhile.
  int renameWithoutReplacing() {
    if (renameat2(at.folder(), temporary.c_str(), at.folder(), at.name(), RENAME_NOREPLACE) == 0) {
      temporary.clear();
      return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) return errno;
    return linkat(at.folder(), temporary.c_str(), at.folder(), at.name(), 0) == 0 ? 0 : errno;
  }

  const PathAt& at;
  bool unnamed = false;
  std::string temporary;
};

DWORD targetError(const PathAt& target, const struct stat& source, bool failIfExists, bool& exists) {
  struct stat existing;
  exists = fstatat(target.folder(), target.name(), &existing, 0) == 0;
  if (!exists) return errno == ENOENT ? ERROR_SUCCESS : win32ErrorFor(errno, target.posixName());
  if (failIfExists) return ERROR_FILE_EXISTS;
  // Windows cannot open the file for writing while it reads it, whichever name reached it.
  if (existing.st_dev == source.st_dev && existing.st_ino == source.st_ino) return ERROR_SHARING_VIOLATION;
  // Documented: a read-only target is not replaced.
  if (S_ISDIR(existing.st_mode) || (existing.st_mode & S_IWUSR) == 0) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

// Copies up to this size have their write-back started at once: a move
// flushes its copies in batches, and finds small ones already on their way
// to the disk. Larger ones would make the copy wait for the disk.
constexpr off_t earlyWriteBackLimit = 1 << 20;

DWORD fill(int source, const struct stat& status, CopyTarget& target, const std::string& targetName) {
  int error = kernelCopy(source, target.fd);
  if (error != 0) return win32ErrorFor(error, targetName);
  // Only starts the writing; nothing waits for it, and a failure here loses nothing.
  if (status.st_size <= earlyWriteBackLimit) sync_file_range(target.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  const struct timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
  if (fchmod(target.fd, status.st_mode & 0777) != 0 || futimens(target.fd, times) != 0) {
    return win32ErrorFor(errno, targetName);
  }
  return ERROR_SUCCESS;
}

// A name that must not exist is taken directly; should another file have
// taken it meanwhile, a copy that may replace replaces it.
DWORD placeCopy(CopyTarget& target, const std::string& targetName, bool failIfExists, bool exists) {
  int error = target.place(!failIfExists && exists);
  if (error == EEXIST && !failIfExists && !exists) error = target.place(true);
  if (error == EEXIST) return ERROR_FILE_EXISTS;
  if (error != 0) return win32ErrorFor(error, targetName);
  struct stat placed;
  if (target.placedStatus(placed)) SyncLedger::recordChange(placed);
  return ERROR_SUCCESS;
}

DWORD copyFile(const std::string& sourceName, const std::string& targetName, bool failIfExists) {
  const PathAt sourceAt = PathAt::of(sourceName);
  if (sourceAt.error() != 0) return win32ErrorFor(sourceAt.error(), sourceName);
  // Non-blocking, so that a FIFO under the name cannot hang the call before it is refused.
  OpenFile source(openat(sourceAt.folder(), sourceAt.name(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (source.fd < 0) return win32ErrorFor(errno, sourceName);
  struct stat status;
  if (fstat(source.fd, &status) != 0) return win32ErrorFor(errno, sourceName);
  if (!S_ISREG(status.st_mode)) return ERROR_ACCESS_DENIED;
  const PathAt targetAt = PathAt::inFolder(targetName);
  if (targetAt.error() != 0) return win32ErrorFor(targetAt.error(), targetName);
  bool exists = false;
  DWORD error = targetError(targetAt, status, failIfExists, exists);
  if (error != ERROR_SUCCESS) return error;
  removeStaleCopies(targetAt.folder(), parentOf(targetAt.posixName()));
  CopyTarget target(targetAt);
  if (int created = target.create()) return win32ErrorFor(created, targetName);
  error = fill(source.fd, status, target, targetName);
  if (error != ERROR_SUCCESS) return error;
  return placeCopy(target, targetName, failIfExists, exists);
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
