// Creating and removing folders.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"

using namespace win32posix;

BOOL WINAPI CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
  if (pathName == nullptr || pathName[0] == '\0') return fail(ERROR_PATH_NOT_FOUND);
  const std::string name = posixPath(pathName);
  if (mkdir(name.c_str(), 0777) == 0) return TRUE;
  // A missing name here is always a missing parent: the name itself is what we create.
  if (errno == ENOENT) return fail(ERROR_PATH_NOT_FOUND);
  return failWithErrno(name);
}

BOOL WINAPI RemoveDirectoryA(LPCSTR pathName) {
  if (pathName == nullptr || pathName[0] == '\0') return fail(ERROR_PATH_NOT_FOUND);
  const std::string name = posixPath(pathName);
  struct stat link;
  struct stat target;
  if (lstat(name.c_str(), &link) != 0) return failWithErrno(name);
  if (S_ISLNK(link.st_mode)) {
    // A link to a folder is removed like the folder-type reparse point it stands for.
    if (stat(name.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) return fail(ERROR_DIRECTORY);
    return unlink(name.c_str()) == 0 ? TRUE : failWithErrno(name);
  }
  if (!S_ISDIR(link.st_mode)) return fail(ERROR_DIRECTORY);
  if (rmdir(name.c_str()) == 0) return TRUE;
  if (errno == EEXIST) return fail(ERROR_DIR_NOT_EMPTY);
  return failWithErrno(name);
}
