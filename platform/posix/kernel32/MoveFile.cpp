// MoveFileExA within one file system, as rename(2) does it, with Windows'
// refusals: an existing target stays unless MOVEFILE_REPLACE_EXISTING says
// otherwise, and even then a folder or a read-only file is not replaced.
// Without that flag, renameat2(RENAME_NOREPLACE) keeps the check and the move
// one step; where the file system refuses it, a file is linked to its new
// name and unlinked from the old one, which fails just as well when the
// target appeared meanwhile.
//
// MOVEFILE_WRITE_THROUGH is honoured: the folders of both names are synced
// before the call returns, so the move is on disk. MOVEFILE_COPY_ALLOWED is
// ignored: a move to another file system fails with ERROR_NOT_SAME_DEVICE
// whether it is set or not. MOVEFILE_DELAY_UNTIL_REBOOT is refused: there is
// no reboot to wait for.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/kernel32/PathAt.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"
#include "platform/posix/kernel32/ReadOnlyMode.h"
#include "platform/posix/kernel32/RenameEntry.h"
#include "platform/posix/kernel32/SyncLedger.h"

namespace win32posix {
namespace {

struct Names {
  const PathAt& from;
  const PathAt& to;
};

DWORD moveError(int error, const std::string& target) {
  if (error == EEXIST || error == ENOTEMPTY) return ERROR_ALREADY_EXISTS;
  // A folder cannot take the place of a file, nor a file that of a folder.
  if (error == ENOTDIR || error == EISDIR) return ERROR_ACCESS_DENIED;
  return win32ErrorFor(error, target);
}

// 0 or errno; a file that kept its old name besides the new one is not moved.
int moveWithoutReplacing(const Names& names, const struct stat& source) {
  bool named = false;
  return renameWithoutReplacing(names.from.folder(), names.from.name(), names.to.folder(), names.to.name(),
                                            S_ISDIR(source.st_mode), named);
}

// Two names of one file (hard links): rename(2) leaves both, Windows keeps the new one only.
int renameReplacing(const Names& names, const struct stat& source, const struct stat* existing) {
  if (renameat(names.from.folder(), names.from.name(), names.to.folder(), names.to.name()) != 0) return errno;
  const bool sameFile = existing != nullptr && existing->st_dev == source.st_dev && existing->st_ino == source.st_ino;
  if (sameFile && unlinkat(names.from.folder(), names.from.name(), 0) != 0) return errno;
  return 0;
}

int syncFolder(const PathAt& at) {
  const int folder = openat(at.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return errno;
  const int error = fsync(folder) == 0 ? 0 : errno;
  close(folder);
  return error;
}

// Both folders: the old entry must be gone on disk as surely as the new one is there.
int syncFolders(const Names& names) {
  struct stat from;
  struct stat to;
  if (fstat(names.from.folder(), &from) != 0 || fstat(names.to.folder(), &to) != 0) return errno;
  int error = syncFolder(names.to);
  if (error == 0 && (from.st_dev != to.st_dev || from.st_ino != to.st_ino)) error = syncFolder(names.from);
  return error;
}

DWORD targetRefusal(const struct stat& existing, bool replace) {
  if (!replace) return ERROR_ALREADY_EXISTS;
  return refusesReplacing(existing.st_mode) ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

DWORD moveFile(const std::string& sourceName, const std::string& targetName, DWORD flags) {
  const PathAt from = PathAt::inFolder(sourceName);
  if (from.error() != 0) return win32ErrorFor(from.error(), sourceName);
  struct stat source;
  if (fstatat(from.folder(), from.name(), &source, AT_SYMLINK_NOFOLLOW) != 0) return win32ErrorFor(errno, sourceName);
  std::string fullSource;
  std::string fullTarget;
  // A move onto its own name has nothing to do, and succeeds on Windows.
  if (fullPosixPath(sourceName, fullSource) && fullPosixPath(targetName, fullTarget) && fullSource == fullTarget) {
    return ERROR_SUCCESS;
  }
  const PathAt to = PathAt::inFolder(targetName);
  if (to.error() != 0) return win32ErrorFor(to.error(), targetName);
  const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
  struct stat existing;
  const bool exists = fstatat(to.folder(), to.name(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists) {
    DWORD refusal = targetRefusal(existing, replace);
    if (refusal != ERROR_SUCCESS) return refusal;
  }
  const Names names{from, to};
  int error = replace ? renameReplacing(names, source, exists ? &existing : nullptr)
                      : moveWithoutReplacing(names, source);
  if (error != 0) return moveError(error, targetName);
  struct stat moved;
  if (fstatat(to.folder(), to.name(), &moved, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(moved.st_mode)) {
    SyncLedger::recordChange(moved);
  }
  if ((flags & MOVEFILE_WRITE_THROUGH) != 0 && (error = syncFolders(names)) != 0) return win32ErrorFor(error, targetName);
  return ERROR_SUCCESS;
}

}  // namespace
}  // namespace win32posix

using namespace win32posix;

BOOL WINAPI MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  if ((flags & MOVEFILE_DELAY_UNTIL_REBOOT) != 0) return fail(ERROR_NOT_SUPPORTED);
  if (existingFileName == nullptr || existingFileName[0] == '\0') return fail(ERROR_PATH_NOT_FOUND);
  // Documented: only a move delayed until the reboot may name no target.
  if (newFileName == nullptr) return fail(ERROR_INVALID_PARAMETER);
  if (newFileName[0] == '\0') return fail(ERROR_PATH_NOT_FOUND);
  DWORD error = moveFile(posixPath(existingFileName), posixPath(newFileName), flags);
  return error == ERROR_SUCCESS ? TRUE : fail(error);
}
