// FlushFileBuffers: the file's data, its inode and its folder entry are on
// stable storage when it returns TRUE. The SyncLedger decides whether that
// takes a syncfs or is already so. As on Windows (and Wine), a handle opened
// without GENERIC_WRITE cannot be flushed.
#include "platform/posix/kernel32/FileObject.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/SyncLedger.h"

using namespace win32posix;

BOOL WINAPI FlushFileBuffers(HANDLE file) {
  auto object = KernelObjects::findAs<FileObject>(file);
  if (!object) return fail(ERROR_INVALID_HANDLE);
  if (!object->canWrite) return fail(ERROR_ACCESS_DENIED);
  const int error = SyncLedger::flush(object->fd);
  return error == 0 ? TRUE : fail(win32ErrorFor(error, "."));
}
