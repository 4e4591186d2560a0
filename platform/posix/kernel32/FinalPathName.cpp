// GetFinalPathNameByHandleA: the name the open file has now, as the kernel
// knows it (links followed, unless the handle holds a link itself; after a
// rename, the new name). There are no volumes, so every VOLUME_NAME_ form is
// the POSIX absolute path, with "/" separators as GetFullPathNameA gives it,
// and the opened and the normalized name are the same. A file whose every
// name was removed has none: ERROR_FILE_NOT_FOUND.
#include <cerrno>
#include <string>

#include "platform/posix/kernel32/DescriptorName.h"
#include "platform/posix/kernel32/FileObject.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/StringResult.h"

using namespace win32posix;

DWORD WINAPI GetFinalPathNameByHandleA(HANDLE file, LPSTR filePath, DWORD filePathSize, DWORD flags) {
  auto object = KernelObjects::findAs<FileObject>(file);
  if (!object) {
    fail(ERROR_INVALID_HANDLE);
    return 0;
  }
  const DWORD volume = flags & ~FILE_NAME_OPENED;
  if (volume != VOLUME_NAME_DOS && volume != VOLUME_NAME_GUID && volume != VOLUME_NAME_NT &&
      volume != VOLUME_NAME_NONE) {
    fail(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string name;
  if (!descriptorName(object->fd, name)) {
    fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND : win32ErrorFor(errno, "."));
    return 0;
  }
  return returnString(name, filePathSize, filePath);
}
