// errno values as the Win32 error codes that GetLastError reports.
#pragma once

#include <string>

#include "platform/win32.h"

namespace win32posix {

// The Win32 code for errno after an operation on posixName. A missing name is
// ERROR_FILE_NOT_FOUND when its folder exists and ERROR_PATH_NOT_FOUND when it
// does not, as Windows tells them apart; a file used as a folder on the way is
// ERROR_PATH_NOT_FOUND. A file too large for the process's or the file
// system's limit (EFBIG) is ERROR_FILE_TOO_LARGE, a full disk or quota
// ERROR_DISK_FULL, a read-only file system ERROR_ACCESS_DENIED (as Wine
// says), a name too long ERROR_FILENAME_EXCED_RANGE, and a loop of links
// ERROR_CANT_RESOLVE_FILENAME.
DWORD win32ErrorFor(int error, const std::string& posixName);

// Sets the last error from errno as win32ErrorFor does; returns FALSE so that
// a call can end with `return failWithErrno(name);`.
BOOL failWithErrno(const std::string& posixName);

// Sets the last error; returns FALSE.
BOOL fail(DWORD error);

}  // namespace win32posix
