// GetCompressedFileSizeA: the bytes of storage a file takes, which for a file
// with holes is less than its length. POSIX counts storage in 512-byte
// blocks (st_blocks) whatever the file system's own block size.
#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/kernel32/PathAt.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"

using namespace win32posix;

DWORD WINAPI GetCompressedFileSizeA(LPCSTR fileName, LPDWORD fileSizeHigh) {
  if (fileName == nullptr || fileName[0] == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_SIZE;
  }
  const std::string name = posixPath(fileName);
  const PathAt at = PathAt::of(name);
  struct stat status;
  if (at.error() != 0 || fstatat(at.folder(), at.name(), &status, 0) != 0) {
    SetLastError(win32ErrorFor(at.error() != 0 ? at.error() : errno, name));
    return INVALID_FILE_SIZE;
  }
  const unsigned long long bytes = static_cast<unsigned long long>(status.st_blocks) * 512;
  if (fileSizeHigh != nullptr) *fileSizeHigh = static_cast<DWORD>(bytes >> 32);
  // A size whose low half is INVALID_FILE_SIZE is told from a failure by the last error.
  if (static_cast<DWORD>(bytes) == INVALID_FILE_SIZE) SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(bytes);
}
