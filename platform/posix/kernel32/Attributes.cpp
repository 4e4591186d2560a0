// File attributes: the Win32 bits that have a POSIX meaning. READONLY is the
// owner's missing write bit; HIDDEN, SYSTEM and ARCHIVE cannot be stored and
// are ignored when set.
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/posix/kernel32/FileInfo.h"
#include "platform/posix/kernel32/PathAt.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"

using namespace win32posix;

DWORD WINAPI GetFileAttributesA(LPCSTR fileName) {
  if (fileName == nullptr || fileName[0] == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  const std::string name = posixPath(fileName);
  const PathAt at = PathAt::of(name);
  FileInfo info;
  if (at.error() != 0 || !readFileInfo(at.folder(), at.name(), info)) {
    fail(win32ErrorFor(at.error() != 0 ? at.error() : errno, name));
    return INVALID_FILE_ATTRIBUTES;
  }
  return info.attributes;
}

BOOL WINAPI GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS infoLevelId, LPVOID fileInformation) {
  if (infoLevelId != GetFileExInfoStandard || fileInformation == nullptr) return fail(ERROR_INVALID_PARAMETER);
  if (fileName == nullptr || fileName[0] == '\0') return fail(ERROR_PATH_NOT_FOUND);
  const std::string name = posixPath(fileName);
  const PathAt at = PathAt::of(name);
  FileInfo info;
  if (at.error() != 0 || !readFileInfo(at.folder(), at.name(), info)) {
    return fail(win32ErrorFor(at.error() != 0 ? at.error() : errno, name));
  }
  fillCommonFields(info, *static_cast<LPWIN32_FILE_ATTRIBUTE_DATA>(fileInformation));
  return TRUE;
}

BOOL WINAPI SetFileAttributesA(LPCSTR fileName, DWORD attributes) {
  if (fileName == nullptr || fileName[0] == '\0') return fail(ERROR_PATH_NOT_FOUND);
  const std::string name = posixPath(fileName);
  const PathAt at = PathAt::of(name);
  if (at.error() != 0) return fail(win32ErrorFor(at.error(), name));
  struct stat status;
  if (fstatat(at.folder(), at.name(), &status, 0) != 0) return failWithErrno(name);
  mode_t mode = status.st_mode & 07777;
  if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) {
    mode |= S_IWUSR;
  } else if (!S_ISDIR(status.st_mode)) {
    // Windows keeps a read-only folder writable for new files; a POSIX folder
    // without write bits would not be, so the bit is not applied to folders
    // (Wine does the same).
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  }
  if (mode != (status.st_mode & 07777) && fchmodat(at.folder(), at.name(), mode, 0) != 0) return failWithErrno(name);
  return TRUE;
}
