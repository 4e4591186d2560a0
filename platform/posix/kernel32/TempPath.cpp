// The temporary folder: $TMPDIR as POSIX programs agree, else /tmp, always
// with a trailing separator, as Windows returns it. Like Windows, the folder
// is not checked for existence.
#include <stdlib.h>

#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"
#include "platform/posix/kernel32/StringResult.h"

using namespace win32posix;

DWORD WINAPI GetTempPathA(DWORD bufferLength, LPSTR buffer) {
  const char* configured = getenv("TMPDIR");
  std::string folder = "/tmp/";
  if (configured != nullptr && configured[0] != '\0' && !fullPosixPath(configured, folder)) {
    failWithErrno(".");
    return 0;
  }
  if (folder.back() != '/') folder += '/';
  return returnString(folder, bufferLength, buffer);
}
