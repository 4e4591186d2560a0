/*
 * Turns errno values into Win32 error codes and sets them as the last error. win32ErrorFor is a
 * fixed mapping except for ENOENT, where missingNameError looks at the disk to see whether the
 * parent folder exists. failWithErrno sends the current errno through that mapping to fail, so it
 * must run before another call changes errno.
 */
#include "platform/posix/kernel32/PosixError.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/kernel32/PathAt.h"
#include "platform/posix/kernel32/PosixPath.h"

namespace win32posix {
namespace {

bool isFolder(const std::string& posixName) {
  const PathAt at = PathAt::of(posixName);
  struct stat status;
  // Flag 0 follows links, so a link to a folder counts as one.
  return at.error() == 0 && fstatat(at.folder(), at.name(), &status, 0) == 0 && S_ISDIR(status.st_mode);
}

DWORD missingNameError(const std::string& posixName) {
  // If "a" is a folder, a missing "a/b.txt" gives ERROR_FILE_NOT_FOUND; if "a" is missing or a
  // plain file, ERROR_PATH_NOT_FOUND.
  return isFolder(parentOf(posixName)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

}  // namespace

DWORD win32ErrorFor(int error, const std::string& posixName) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return missingNameError(posixName);
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    // Windows' answer for a chain of reparse points it gives up following.
    case ELOOP:
      return ERROR_CANT_RESOLVE_FILENAME;
    case EACCES:
    case EPERM:
    case EISDIR:
    // Wine's answer for a read-only file system; Windows says ERROR_WRITE_PROTECT
    // for a write-protected medium, which a read-only mount is not quite.
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EFBIG:
      return ERROR_FILE_TOO_LARGE;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
      return ERROR_BUSY;
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case EIO:
      return ERROR_GEN_FAILURE;
    // An unlisted errno still gives a nonzero code, so the failure never reads as ERROR_SUCCESS.
    default:
      return ERROR_INVALID_FUNCTION;
  }
}

BOOL failWithErrno(const std::string& posixName) { return fail(win32ErrorFor(errno, posixName)); }

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace win32posix
