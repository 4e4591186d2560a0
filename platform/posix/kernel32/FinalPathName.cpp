// GetFinalPathNameByHandleA: the name the open file has now, as the kernel
// knows it (links followed, unless the handle holds a link itself; after a
// rename, the new name). There are no volumes, so every VOLUME_NAME_ form is
// the POSIX absolute path, with "/" separators as GetFullPathNameA gives it,
// and the opened and the normalized name are the same. A file whose every
// name was removed has none: ERROR_FILE_NOT_FOUND.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/posix/kernel32/DescriptorName.h"
#include "platform/posix/kernel32/FileObject.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/StringResult.h"

using namespace win32posix;

namespace {

// The kernel prints no name of PATH_MAX bytes or more. A file opened for
// deletion kept its folder and its entry there: while that entry still holds
// it, its name is the folder's and the entry's.
bool longNameOf(const FileObject& object, std::string& name) {
  const FilePlace& place = object.place;
  struct stat opened;
  struct stat named;
  if (place.folder < 0 || fstat(object.fd, &opened) != 0 ||
      fstatat(place.folder, place.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || opened.st_dev != named.st_dev ||
      opened.st_ino != named.st_ino || !folderName(place.folder, name)) {
    errno = ENAMETOOLONG;
    return false;
  }
  if (name.back() != '/') name += '/';
  name += place.name;
  return true;
}

}  // namespace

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
  const bool named = descriptorName(object->fd, name) || (errno == ENAMETOOLONG && longNameOf(*object, name));
  if (!named) {
    fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND : win32ErrorFor(errno, "."));
    return 0;
  }
  return returnString(name, filePathSize, filePath);
}
