// The process's current directory, spelt with "/" as POSIX knows it. Every
// call of this layer accepts that spelling, so a saved directory can be made
// current again as it is.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"
#include "platform/posix/kernel32/StringResult.h"

using namespace win32posix;

DWORD WINAPI GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  std::string current;
  if (!fullPosixPath(".", current)) {
    failWithErrno(".");
    return 0;
  }
  return returnString(current, bufferLength, buffer);
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR pathName) {
  if (pathName == nullptr || pathName[0] == '\0') return fail(ERROR_INVALID_NAME);
  const std::string name = posixPath(pathName);
  if (chdir(name.c_str()) == 0) return TRUE;
  struct stat status;
  if (errno == ENOTDIR && stat(name.c_str(), &status) == 0) return fail(ERROR_DIRECTORY);
  return failWithErrno(name);
}
