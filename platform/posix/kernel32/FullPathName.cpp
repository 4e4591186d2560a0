// GetFullPathNameA works on the text alone, as on Windows: nothing is looked
// up, so the name need not exist. The result is a POSIX absolute path with "/"
// separators, which every call of this layer accepts.
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"
#include "platform/posix/kernel32/StringResult.h"

using namespace win32posix;

DWORD WINAPI GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  if (fileName == nullptr || fileName[0] == '\0') {
    fail(ERROR_INVALID_NAME);
    return 0;
  }
  std::string full;
  if (!fullPosixPath(fileName, full)) {
    failWithErrno(".");
    return 0;
  }
  DWORD length = returnString(full, bufferLength, buffer);
  if (length == full.size() && filePart != nullptr) {
    // A name that ends with a separator has no file part.
    *filePart = full.back() == '/' ? nullptr : buffer + full.rfind('/') + 1;
  }
  return length;
}
