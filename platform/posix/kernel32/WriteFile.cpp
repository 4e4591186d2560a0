// WriteFile, synchronous: writes at the handle's position and moves it on,
// the whole buffer unless the disk fills (then what fitted is reported as
// written, and the call fails as Windows' does with ERROR_DISK_FULL). A
// handle opened without GENERIC_WRITE refuses with ERROR_ACCESS_DENIED.
#include <unistd.h>

#include <cerrno>

#include "platform/posix/kernel32/FileObject.h"
#include "platform/posix/kernel32/PosixError.h"

using namespace win32posix;

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD numberOfBytesToWrite, LPDWORD numberOfBytesWritten,
                      LPOVERLAPPED overlapped) {
  if (numberOfBytesWritten != nullptr) *numberOfBytesWritten = 0;
  if (overlapped != nullptr) return fail(ERROR_INVALID_PARAMETER);
  auto object = KernelObjects::findAs<FileObject>(file);
  if (!object) return fail(ERROR_INVALID_HANDLE);
  if (!object->canWrite) return fail(ERROR_ACCESS_DENIED);
  const char* bytes = static_cast<const char*>(buffer);
  DWORD done = 0;
  while (done < numberOfBytesToWrite) {
    const ssize_t put = write(object->fd, bytes + done, numberOfBytesToWrite - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (numberOfBytesWritten != nullptr) *numberOfBytesWritten = done;
      return fail(put == 0 ? ERROR_DISK_FULL : win32ErrorFor(errno, "."));
    }
    done += static_cast<DWORD>(put);
  }
  if (numberOfBytesWritten != nullptr) *numberOfBytesWritten = done;
  return TRUE;
}
