// GetVolumeInformationByHandleW: the volume of an open file as far as the
// layer's callers need it. The serial is the one the file's identity carries;
// names are the longest one entry takes (255 bytes on the common POSIX file
// systems); of the flags only FILE_SUPPORTS_EXTENDED_ATTRIBUTES is told,
// which stands for user extended attributes (FAT, exFAT and older NFS keep
// none). The volume's and the file system's names are left empty: nothing
// POSIX gives matches Windows' ("NTFS", "FAT32").
#include <sys/xattr.h>

#include <cerrno>
#include <string>

#include "platform/posix/kernel32/FileInfo.h"
#include "platform/posix/kernel32/FileObject.h"
#include "platform/posix/kernel32/PosixError.h"

using namespace win32posix;

namespace {

// A file system without them refuses the question itself; one with them
// only lacks this attribute.
// A handle opened for no data (O_PATH) is asked through its link in /proc.
bool keepsUserAttributes(int fd) {
  constexpr const char* probe = "user.win32posix.probe";
  char value[1];
  if (fgetxattr(fd, probe, value, sizeof value) >= 0) return true;
  if (errno == EBADF) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (getxattr(self.c_str(), probe, value, sizeof value) >= 0) return true;
  }
  return errno != ENOTSUP && errno != EOPNOTSUPP;
}

bool emptyName(LPWSTR buffer, DWORD size) {
  if (buffer == nullptr) return true;
  if (size == 0) return false;
  buffer[0] = 0;
  return true;
}

}  // namespace

BOOL WINAPI GetVolumeInformationByHandleW(HANDLE file, LPWSTR volumeNameBuffer, DWORD volumeNameSize,
                                          LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength,
                                          LPDWORD fileSystemFlags, LPWSTR fileSystemNameBuffer,
                                          DWORD fileSystemNameSize) {
  auto object = KernelObjects::findAs<FileObject>(file);
  if (!object) return fail(ERROR_INVALID_HANDLE);
  FileInfo info;
  if (!readOpenFileInfo(object->fd, info)) return failWithErrno(".");
  if (!emptyName(volumeNameBuffer, volumeNameSize) || !emptyName(fileSystemNameBuffer, fileSystemNameSize)) {
    return fail(ERROR_BAD_LENGTH);
  }
  if (volumeSerialNumber != nullptr) *volumeSerialNumber = info.volumeSerial;
  if (maximumComponentLength != nullptr) *maximumComponentLength = 255;
  if (fileSystemFlags != nullptr) {
    *fileSystemFlags = keepsUserAttributes(object->fd) ? FILE_SUPPORTS_EXTENDED_ATTRIBUTES : 0;
  }
  return TRUE;
}
