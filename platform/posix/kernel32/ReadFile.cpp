// ReadFile, synchronous: reads at the handle's position and moves it on. At
// the end of the file it succeeds with 0 bytes read, as Windows does; a
// handle opened without GENERIC_READ refuses with ERROR_ACCESS_DENIED.
#include <unistd.h>

#include <cerrno>

#include "platform/posix/kernel32/FileObject.h"
#include "platform/posix/kernel32/PosixError.h"

using namespace win32posix;

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD numberOfBytesToRead, LPDWORD numberOfBytesRead,
                     LPOVERLAPPED overlapped) {
  if (numberOfBytesRead != nullptr) *numberOfBytesRead = 0;
  if (overlapped != nullptr) return fail(ERROR_INVALID_PARAMETER);
  auto object = KernelObjects::findAs<FileObject>(file);
  if (!object) return fail(ERROR_INVALID_HANDLE);
  ssize_t got;
  do {
    got = read(object->fd, buffer, numberOfBytesToRead);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    // A descriptor opened for writing only, or for the attributes only (O_PATH).
    if (errno == EBADF) return fail(ERROR_ACCESS_DENIED);
    if (errno == EISDIR) return fail(ERROR_INVALID_FUNCTION);
    return fail(win32ErrorFor(errno, "."));
  }
  if (numberOfBytesRead != nullptr) *numberOfBytesRead = static_cast<DWORD>(got);
  return TRUE;
}
