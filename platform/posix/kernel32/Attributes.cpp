// File attributes: the Win32 bits that have a POSIX meaning. READONLY is the
// owner's missing write bit; HIDDEN, SYSTEM and ARCHIVE cannot be stored and
// are ignored when set.
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/posix/kernel32/FileInfo.h"
#include "platform/posix/kernel32/PathAt.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"
#include "platform/posix/kernel32/ReadOnlyMode.h"

using namespace win32posix;

// The result doubles as the error signal: a failure returns INVALID_FILE_ATTRIBUTES, and the
// reason goes to the last error.
DWORD WINAPI GetFileAttributesA(LPCSTR fileName) {
  if (fileName == nullptr || fileName[0] == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  const std::string name = posixPath(fileName);
  const PathAt at = PathAt::of(name);
  FileInfo info;
  // When the path lookup has failed, readFileInfo is not called, so errno counts only if
  // at.error() is 0.
  if (at.error() != 0 || !readFileInfo(at.folder(), at.name(), info)) {
    fail(win32ErrorFor(at.error() != 0 ? at.error() : errno, name));
    return INVALID_FILE_ATTRIBUTES;
  }
  return info.attributes;
}

BOOL WINAPI GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS infoLevelId, LPVOID fileInformation) {
  // Checked before the name, so a wrong level with a null name reports ERROR_INVALID_PARAMETER.
  if (infoLevelId != GetFileExInfoStandard || fileInformation == nullptr) return fail(ERROR_INVALID_PARAMETER);
  if (fileName == nullptr || fileName[0] == '\0') return fail(ERROR_PATH_NOT_FOUND);
  const std::string name = posixPath(fileName);
  const PathAt at = PathAt::of(name);
  FileInfo info;
  if (at.error() != 0 || !readFileInfo(at.folder(), at.name(), info)) {
    return fail(win32ErrorFor(at.error() != 0 ? at.error() : errno, name));
  }
  // Reached only after a successful read; on failure the caller's structure stays untouched.
  fillCommonFields(info, *static_cast<LPWIN32_FILE_ATTRIBUTE_DATA>(fileInformation));
  return TRUE;
}

BOOL WINAPI SetFileAttributesA(LPCSTR fileName, DWORD attributes) {
  if (fileName == nullptr || fileName[0] == '\0') return fail(ERROR_PATH_NOT_FOUND);
  const std::string name = posixPath(fileName);
  const PathAt at = PathAt::of(name);
  if (at.error() != 0) return fail(win32ErrorFor(at.error(), name));
  struct stat status;
  // Flag 0 follows a symbolic link, as fchmodat does below, so the mode read and the mode changed
  // belong to the same file.
  if (fstatat(at.folder(), at.name(), &status, 0) != 0) return failWithErrno(name);
  const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  // A file that cannot take READONLY keeps its mode: 0100755 gives 0755, which equals the current
  // bits, so the call succeeds without a change. Clearing READONLY skips this test.
  const mode_t mode = readOnly && !takesReadOnly(status.st_mode) ? status.st_mode & 07777
                                                                  : modeWithReadOnly(status.st_mode, readOnly);
  // Equal bits skip fchmodat, which would fail for a caller who doesn't own the file.
  if (mode != (status.st_mode & 07777) && fchmodat(at.folder(), at.name(), mode, 0) != 0) return failWithErrno(name);
  return TRUE;
}
