// Creating and removing folders.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/kernel32/PathAt.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"

using namespace win32posix;

BOOL WINAPI CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
  if (pathName == nullptr || pathName[0] == '\0') return fail(ERROR_PATH_NOT_FOUND);
  const std::string name = posixPath(pathName);
  const PathAt at = PathAt::of(name);
  // A missing name here is always a missing parent: the name itself is what we create.
  if (at.error() == ENOENT) return fail(ERROR_PATH_NOT_FOUND);
  if (at.error() != 0) return fail(win32ErrorFor(at.error(), name));
  if (mkdirat(at.folder(), at.name(), 0777) == 0) return TRUE;
  if (errno == ENOENT) return fail(ERROR_PATH_NOT_FOUND);
  return failWithErrno(name);
}

BOOL WINAPI RemoveDirectoryA(LPCSTR pathName) {
  if (pathName == nullptr || pathName[0] == '\0') return fail(ERROR_PATH_NOT_FOUND);
  const std::string name = posixPath(pathName);
  const PathAt at = PathAt::of(name);
  if (at.error() != 0) return fail(win32ErrorFor(at.error(), name));
  struct stat link;
  struct stat target;
  if (fstatat(at.folder(), at.name(), &link, AT_SYMLINK_NOFOLLOW) != 0) return failWithErrno(name);
  if (S_ISLNK(link.st_mode)) {
    // A link to a folder is removed like the folder-type reparse point it stands for.
    if (fstatat(at.folder(), at.name(), &target, 0) != 0 || !S_ISDIR(target.st_mode)) return fail(ERROR_DIRECTORY);
    return unlinkat(at.folder(), at.name(), 0) == 0 ? TRUE : failWithErrno(name);
  }
  if (!S_ISDIR(link.st_mode)) return fail(ERROR_DIRECTORY);
  if (unlinkat(at.folder(), at.name(), AT_REMOVEDIR) == 0) return TRUE;
  if (errno == EEXIST) return fail(ERROR_DIR_NOT_EMPTY);
  return failWithErrno(name);
}
