// Deleting files as Windows does: a read-only file stays, although POSIX would
// unlink it from a writable folder, and a folder is not a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/kernel32/PathAt.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"

using namespace win32posix;

BOOL WINAPI DeleteFileA(LPCSTR fileName) {
  if (fileName == nullptr || fileName[0] == '\0') return fail(ERROR_PATH_NOT_FOUND);
  const std::string name = posixPath(fileName);
  const PathAt at = PathAt::of(name);
  if (at.error() != 0) return fail(win32ErrorFor(at.error(), name));
  struct stat link;
  if (fstatat(at.folder(), at.name(), &link, AT_SYMLINK_NOFOLLOW) != 0) return failWithErrno(name);
  if (S_ISLNK(link.st_mode)) {
    // The link goes, never its target; a link to a folder is a folder to DeleteFile.
    struct stat target;
    if (fstatat(at.folder(), at.name(), &target, 0) == 0 && S_ISDIR(target.st_mode)) return fail(ERROR_ACCESS_DENIED);
  } else if (S_ISDIR(link.st_mode) || (link.st_mode & S_IWUSR) == 0) {
    return fail(ERROR_ACCESS_DENIED);
  }
  return unlinkat(at.folder(), at.name(), 0) == 0 ? TRUE : failWithErrno(name);
}
