// CopyFileA. The copy is written into an unnamed file in the target's folder
// (O_TMPFILE) and linked into place only once it is complete, so that the
// target is always either the old file or the whole new one and a copy that
// fails, or a process killed at any moment, leaves no partial file under any
// name. A new name is linked straight to its place; a replacement is linked
// to a temporary name first and renamed over the old target. Where the file
// system has no unnamed files, the copy is written under a temporary name and
// renamed (over a claim of the name where neither a rename that refuses to
// replace nor a second link is there: ClaimedPlacement). A temporary carries the mark of StaleCopies while it has its
// name, so that a later copy into the folder removes it only if a killed
// process left it, and never a user's file of a like name. The copy takes
// the source's permission bits (and so its read-only state, as on Windows)
// and its time of last write, and is noted in the SyncLedger so that
// FlushFileBuffers on it is cheap after a sync.
//
// CopyFileExA is the same copy, told chunk by chunk to a progress routine:
// one stream (the data), announced with CALLBACK_STREAM_SWITCH before its
// first byte, then CALLBACK_CHUNK_FINISHED after each chunk. A copy that the
// routine or the cancel flag stops never reaches any name. The layer has no
// handles for the open files, so the routine gets none (NULL).
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/posix/kernel32/ClaimedPlacement.h"
#include "platform/posix/kernel32/KernelCopy.h"
#include "platform/posix/kernel32/PathAt.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"
#include "platform/posix/kernel32/ReadOnlyMode.h"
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

// The process's file-creation mask, read once before main: nothing in this
// program changes it, and reading it means setting it, which is no thing to
// do while other threads create files.
const mode_t creationMask = [] {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}();

// Where the copy goes: the folder that holds the target, as an open folder
// and "." for a long name (see PathAt), or as its own name relative to the
// current directory for a short one, which opens nothing; and the target's
// name relative to that.
struct TargetPlace {
  int base;
  std::string folder;
  const char* name;
};

// The file being written, unnamed or under a temporary name, which goes again
// unless it reached the target's name. It is made with the source's
// permission bits, so that the file-creation mask usually leaves nothing to
// change afterwards.
class CopyTarget {
 public:
  explicit CopyTarget(const TargetPlace& target) : at(target) {}
  ~CopyTarget() {
    if (fd >= 0) close(fd);
    if (marked >= 0) close(marked);
    if (!temporary.empty()) unlinkat(at.base, temporary.c_str(), 0);
  }
  CopyTarget(const CopyTarget&) = delete;
  CopyTarget& operator=(const CopyTarget&) = delete;

  // 0 or errno.
  int create(mode_t mode) {
    fd = openat(at.base, at.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
      unnamed = true;
      return 0;
    }
    // Refused by the file system (or by a kernel without unnamed files): a named temporary instead.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string name = copyTemporaryName();
      const std::string path = temporaryPath(name);
      fd = openat(at.base, path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
      if (fd >= 0) {
        temporary = path;
        markedNamed = markCopyTemporary(fd, name);
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }

  // Links the unnamed file, or renames the temporary one, to the target's
  // name; an existing target is replaced only when `replace` is set. 0 or
  // errno; after EEXIST the copy may be placed again.
  int place(bool replace) {
    if (unnamed) return replace ? replaceWithUnnamed() : linkUnnamed(at.name);
    // Closing reports the write errors that some file systems keep until
    // then (at every close of a descriptor, so a second one may stay open to
    // take the mark off once the copy is placed).
    //
    // That second descriptor is kept for every named temporary: a FUSE FAT
    // driver gives a file it renames the time of the rename, and the time
    // of last write, set once more through the descriptor of the very file
    // that was written, is what CopyFileA keeps.
    if (fd >= 0) {
      const int descriptor = fd;
      fd = -1;
      if (marked < 0) marked = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
      if (close(descriptor) != 0) return errno;
    }
    const int error = replace ? renameOver() : renameTemporaryWithoutReplacing();
    if (error == 0 && marked >= 0) {
      if (markedNamed) unmarkCopyTemporary(marked);
      keepWriteTime();
    }
    return error;
  }

  // The time of last write the copy is to have (its source's).
  struct timespec writeTime = {0, UTIME_OMIT};

  void keepWriteTime() const {
    struct stat placed;
    if (writeTime.tv_nsec == UTIME_OMIT || fstat(marked, &placed) != 0) return;
    if (placed.st_mtim.tv_sec == writeTime.tv_sec && placed.st_mtim.tv_nsec == writeTime.tv_nsec) return;
    const struct timespec times[2] = {{0, UTIME_NOW}, writeTime};
    futimens(marked, times);
  }

  // The placed file's state, for the SyncLedger.
  bool placedStatus(struct stat& status) const {
    return unnamed ? fstat(fd, &status) == 0 : fstatat(at.base, at.name, &status, AT_SYMLINK_NOFOLLOW) == 0;
  }

  int fd = -1;

 private:
  // The temporary name beside the target, relative to the base.
  std::string temporaryPath(const std::string& name) const { return at.folder + "/" + name; }

  // Before Linux 6.10, AT_EMPTY_PATH needed a capability most processes lack;
  // the link of /proc/self/fd is open to everyone.
  int linkUnnamed(const char* name) const {
    if (linkat(fd, "", at.base, name, AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return errno;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), at.base, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
  }

  // The mark goes on before the file has any name, so that no temporary
  // of it is ever without it where the file system keeps marks.
  int replaceWithUnnamed() {
    int error = EEXIST;
    bool markedUnnamed = false;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
      const std::string name = copyTemporaryName();
      markedUnnamed = markCopyTemporary(fd, name);
      temporary = temporaryPath(name);
      error = linkUnnamed(temporary.c_str());
    }
    if (error != 0) {
      temporary.clear();
      return error;
    }
    error = renameOver();
    if (error == 0 && markedUnnamed) unmarkCopyTemporary(fd);
    return error;
  }

  int renameOver() {
    if (renameat(at.base, temporary.c_str(), at.base, at.name) != 0) return errno;
    temporary.clear();
    return 0;
  }

  // Where the file system needs a hard link for it, the temporary name goes
  // before the mark, which both names share, comes off; a temporary name
  // that stays besides the placed copy does not fail the copy.
  int renameTemporaryWithoutReplacing() {
    bool named = false;
    const int error = placeWithoutReplacing(at.base, temporary.c_str(), at.name, named);
    if (!named) return error;
    temporary.clear();
    return 0;
  }

  const TargetPlace& at;
  bool unnamed = false;
  bool markedNamed = false;
  // The named temporary's second descriptor, which takes the mark off.
  int marked = -1;
  std::string temporary;
};

// Why an existing target may not be replaced, if it may not.
DWORD refusalOf(const TargetPlace& target, const std::string& targetName, const struct stat& source, bool& exists) {
  struct stat existing;
  exists = fstatat(target.base, target.name, &existing, 0) == 0;
  if (!exists) return errno == ENOENT ? ERROR_SUCCESS : win32ErrorFor(errno, targetName);
  // Windows cannot open the file for writing while it reads it, whichever name reached it.
  if (existing.st_dev == source.st_dev && existing.st_ino == source.st_ino) return ERROR_SHARING_VIOLATION;
  // Documented: a read-only target is not replaced.
  return refusesReplacing(existing.st_mode) ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

// The caller's progress routine and cancel flag.
class CopyProgress final : public ChunkReport {
 public:
  CopyProgress(LPPROGRESS_ROUTINE progressRoutine, LPVOID routineData, LPBOOL cancelFlag)
      : routine(progressRoutine), data(routineData), cancel(cancelFlag) {}

  void setSize(off_t bytes) { size = bytes; }
  // Each false when the copy is to stop.
  bool started() { return call(0, CALLBACK_STREAM_SWITCH); }
  bool chunkDone(off_t copiedSoFar) override { return call(copiedSoFar, CALLBACK_CHUNK_FINISHED); }

 private:
  static LARGE_INTEGER large(off_t value) {
    LARGE_INTEGER result;
    result.QuadPart = value;
    return result;
  }

  // PROGRESS_QUIET goes on without the routine; any answer but
  // PROGRESS_CANCEL and PROGRESS_STOP goes on.
  bool call(off_t done, DWORD reason) {
    // Another thread may set the flag at any moment.
    if (cancel != nullptr && *static_cast<volatile BOOL*>(cancel) != FALSE) return false;
    if (routine == nullptr || quiet) return true;
    const DWORD answer = routine(large(size), large(done), large(size), large(done), 1, reason, nullptr, nullptr, data);
    if (answer == PROGRESS_QUIET) quiet = true;
    return answer != PROGRESS_CANCEL && answer != PROGRESS_STOP;
  }

  LPPROGRESS_ROUTINE routine;
  LPVOID data;
  LPBOOL cancel;
  off_t size = 0;
  bool quiet = false;
};

DWORD fill(int source, const struct stat& status, CopyTarget& target, const std::string& targetName,
           CopyProgress* progress) {
  if (progress != nullptr && !progress->started()) return ERROR_REQUEST_ABORTED;
  int error = kernelCopy(source, target.fd, status, progress);
  if (error == ECANCELED && progress != nullptr) return ERROR_REQUEST_ABORTED;
  if (error != 0) return win32ErrorFor(error, targetName);
  // The time of last access is set too (to now, as a new file has it): FUSE
  // exFAT drops the time of last write of a request that leaves it out.
  const struct timespec times[2] = {{0, UTIME_NOW}, status.st_mtim};
  target.writeTime = status.st_mtim;
  const mode_t mode = status.st_mode & 0777;
  if (((mode & ~creationMask) != mode && fchmod(target.fd, mode) != 0) || futimens(target.fd, times) != 0) {
    return win32ErrorFor(errno, targetName);
  }
  return ERROR_SUCCESS;
}

// The name is taken directly when it is free; a copy that may replace looks
// at what is there only when it is not, and replaces it unless Windows would
// refuse to.
DWORD placeCopy(CopyTarget& target, const TargetPlace& at, const std::string& targetName, const struct stat& source,
                bool failIfExists) {
  int error = target.place(false);
  if (error == EEXIST && !failIfExists) {
    bool exists = false;
    DWORD refusal = refusalOf(at, targetName, source, exists);
    if (refusal != ERROR_SUCCESS) return refusal;
    error = target.place(true);
  }
  if (error == EEXIST) return ERROR_FILE_EXISTS;
  if (error != 0) return win32ErrorFor(error, targetName);
  struct stat placed;
  if (target.placedStatus(placed)) SyncLedger::recordChange(placed);
  return ERROR_SUCCESS;
}

constexpr off_t lookFirstSize = 1 << 20;

bool endsWithSeparator(const std::string& name) { return !name.empty() && name.back() == '/'; }

DWORD copyFile(const std::string& sourceName, const std::string& targetName, bool failIfExists,
               CopyProgress* progress) {
  const PathAt sourceAt = PathAt::of(sourceName);
  if (sourceAt.error() != 0) return win32ErrorFor(sourceAt.error(), sourceName);
  // Non-blocking, so that a FIFO under the name cannot hang the call before it is refused.
  OpenFile source(openat(sourceAt.folder(), sourceAt.name(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (source.fd < 0) return win32ErrorFor(errno, sourceName);
  struct stat status;
  if (fstat(source.fd, &status) != 0) return win32ErrorFor(errno, sourceName);
  if (!S_ISREG(status.st_mode)) return ERROR_ACCESS_DENIED;
  const bool isShort = targetName.size() < PATH_MAX && !endsWithSeparator(targetName);
  const PathAt targetAt = isShort ? PathAt::of(targetName) : PathAt::inFolder(targetName);
  if (targetAt.error() != 0) return win32ErrorFor(targetAt.error(), targetName);
  const TargetPlace place = isShort ? TargetPlace{AT_FDCWD, parentOf(targetName), targetAt.name()}
                                    : TargetPlace{targetAt.folder(), ".", targetAt.name()};
  // An existing target is refused: a large copy is not made in vain, and a
  // small one is refused by its link into place, which costs less than a look first.
  const bool lookFirst = failIfExists && status.st_size >= lookFirstSize;
  if (lookFirst && faccessat(place.base, place.name, F_OK, AT_SYMLINK_NOFOLLOW) == 0) return ERROR_FILE_EXISTS;
  removeStaleCopies(place.base, isShort ? place.folder : parentOf(targetAt.posixName()));
  CopyTarget target(place);
  if (int created = target.create(status.st_mode & 0777)) return win32ErrorFor(created, targetName);
  if (progress != nullptr) progress->setSize(status.st_size);
  DWORD error = fill(source.fd, status, target, targetName, progress);
  if (error != ERROR_SUCCESS) return error;
  return placeCopy(target, place, targetName, status, failIfExists);
}

}  // namespace
}  // namespace win32posix

using namespace win32posix;

namespace {

bool isNamed(LPCSTR name) { return name != nullptr && name[0] != '\0'; }

}  // namespace

BOOL WINAPI CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  if (!isNamed(existingFileName) || !isNamed(newFileName)) return fail(ERROR_PATH_NOT_FOUND);
  DWORD error = copyFile(posixPath(existingFileName), posixPath(newFileName), failIfExists != FALSE, nullptr);
  return error == ERROR_SUCCESS ? TRUE : fail(error);
}

BOOL WINAPI CopyFileExA(LPCSTR existingFileName, LPCSTR newFileName, LPPROGRESS_ROUTINE progressRoutine,
                        LPVOID data, LPBOOL cancel, DWORD copyFlags) {
  if ((copyFlags & ~COPY_FILE_FAIL_IF_EXISTS) != 0) return fail(ERROR_INVALID_PARAMETER);
  if (!isNamed(existingFileName) || !isNamed(newFileName)) return fail(ERROR_PATH_NOT_FOUND);
  CopyProgress progress(progressRoutine, data, cancel);
  const bool watched = progressRoutine != nullptr || cancel != nullptr;
  DWORD error = copyFile(posixPath(existingFileName), posixPath(newFileName),
                         (copyFlags & COPY_FILE_FAIL_IF_EXISTS) != 0, watched ? &progress : nullptr);
  return error == ERROR_SUCCESS ? TRUE : fail(error);
}
