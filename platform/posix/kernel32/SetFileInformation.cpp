// SetFileInformationByHandle: deleting a file through its handle
// (FileDispositionInfo) and its read-only attribute (FileBasicInfo).
//
// Windows deletes the file the handle holds, whatever names it gained or lost
// since the open, and removes the name at the last close. POSIX can only
// remove a name, and has no call that removes a name only if it still holds a
// given file. So the layer removes a name at the call itself: the name the
// handle was opened by, in the folder it kept, when that entry still holds
// the handle's own file (device and inode of the entry itself, not of what a
// link there points to); else the name the kernel knows for the descriptor
// now (after a rename, or for a link that was followed), checked the same
// way. The one window left is between two system calls, fstatat() of the
// entry and unlinkat() of it, with nothing of the layer between them: a file
// that another program renames over that name exactly then is removed in its
// stead. A file that has no name left (replaced under its name by another)
// is gone as asked, and nothing is removed. Because the name goes at once,
// DeleteFile FALSE cannot take the deletion back: it fails with
// ERROR_ACCESS_DENIED after one, and does nothing before.
//
// A read-only file refuses the deletion with ERROR_ACCESS_DENIED, as Windows
// documents, although POSIX would unlink it from a writable folder. A link
// opened as itself (FILE_FLAG_OPEN_REPARSE_POINT) is what goes then, never
// what it points to; without the flag the handle is the target's, and the
// target goes, as on Windows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/kernel32/DescriptorName.h"
#include "platform/posix/kernel32/FileObject.h"
#include "platform/posix/kernel32/PathAt.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/ReadOnlyMode.h"

using namespace win32posix;

namespace {

bool isReadOnly(const struct stat& file) { return takesReadOnly(file.st_mode) && (file.st_mode & S_IWUSR) == 0; }

DWORD unlinkEntry(const struct stat& file, int folder, const char* name) {
  if (unlinkat(folder, name, S_ISDIR(file.st_mode) ? AT_REMOVEDIR : 0) != 0) {
    return errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIR_NOT_EMPTY : win32ErrorFor(errno, name);
  }
  return ERROR_SUCCESS;
}

// ERROR_SUCCESS when the entry held the file and is gone now; else why not,
// ERROR_FILE_NOT_FOUND when it holds something else.
DWORD removeEntryOf(const struct stat& opened, int folder, const char* name) {
  struct stat named;
  if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0) return win32ErrorFor(errno, name);
  if (named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) return ERROR_FILE_NOT_FOUND;
  return unlinkEntry(opened, folder, name);
}

// Where the handle knows its file's identity, and the entry it was opened by
// holds that file still, the entry tells the file's state as it is now: one
// look at it takes the place of a look at the descriptor too. False when it
// cannot tell.
bool removedByIdentity(const FileObject& object, DWORD& error) {
  dev_t device = 0;
  ino_t inode = 0;
  struct stat named;
  if (!object.identity(device, inode) ||
      fstatat(object.place.folder, object.place.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      named.st_dev != device || named.st_ino != inode) {
    return false;
  }
  error = isReadOnly(named) ? ERROR_ACCESS_DENIED : unlinkEntry(named, object.place.folder, object.place.name.c_str());
  return true;
}

DWORD removeFile(const FileObject& object) {
  DWORD removed = ERROR_SUCCESS;
  if (removedByIdentity(object, removed)) return removed;
  struct stat opened;
  if (fstat(object.fd, &opened) != 0) return win32ErrorFor(errno, object.place.name);
  if (isReadOnly(opened)) return ERROR_ACCESS_DENIED;
  if (opened.st_nlink == 0) return ERROR_SUCCESS;
  const DWORD error = removeEntryOf(opened, object.place.folder, object.place.name.c_str());
  if (error != ERROR_FILE_NOT_FOUND) return error;
  std::string now;
  if (!descriptorName(object.fd, now)) return errno == ENOENT ? ERROR_SUCCESS : win32ErrorFor(errno, now);
  const PathAt at = PathAt::inFolder(now);
  if (at.error() != 0) return win32ErrorFor(at.error(), now);
  return removeEntryOf(opened, at.folder(), at.name());
}

BOOL setDisposition(FileObject& object, const FILE_DISPOSITION_INFO& disposition) {
  if (!object.access.remove) return fail(ERROR_ACCESS_DENIED);
  if (disposition.DeleteFile == FALSE) return object.deleted ? fail(ERROR_ACCESS_DENIED) : TRUE;
  if (object.deleted) return TRUE;
  const DWORD error = removeFile(object);
  if (error != ERROR_SUCCESS) return fail(error);
  object.deleted = true;
  return TRUE;
}

// Only the read-only attribute has a POSIX meaning; the times are left as
// they are (0), the only way the layer's callers ask for.
BOOL setBasic(const FileObject& object, const FILE_BASIC_INFO& basic) {
  if (!object.access.writeAttributes) return fail(ERROR_ACCESS_DENIED);
  if (basic.CreationTime.QuadPart != 0 || basic.LastAccessTime.QuadPart != 0 || basic.LastWriteTime.QuadPart != 0 ||
      basic.ChangeTime.QuadPart != 0) {
    return fail(ERROR_NOT_SUPPORTED);
  }
  if (basic.FileAttributes == 0) return TRUE;  // 0 leaves the attributes as they are
  struct stat status;
  if (fstat(object.fd, &status) != 0) return failWithErrno(".");
  const bool readOnly = (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  // A POSIX link has no permission bits of its own, and a folder takes no read-only state.
  if (S_ISLNK(status.st_mode) || (readOnly && !takesReadOnly(status.st_mode))) return TRUE;
  const mode_t mode = modeWithReadOnly(status.st_mode, readOnly);
  if (mode == (status.st_mode & 07777)) return TRUE;
  // The descriptor may be a path only (O_PATH), which fchmod refuses; its
  // entry in /proc reaches the same inode.
  const std::string self = "/proc/self/fd/" + std::to_string(object.fd);
  return chmod(self.c_str(), mode) == 0 ? TRUE : failWithErrno(".");
}

}  // namespace

BOOL WINAPI SetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS infoClass, LPVOID information,
                                       DWORD bufferSize) {
  auto object = KernelObjects::findAs<FileObject>(file);
  if (!object) return fail(ERROR_INVALID_HANDLE);
  if (information == nullptr) return fail(ERROR_INVALID_PARAMETER);
  switch (infoClass) {
    case FileDispositionInfo:
      if (bufferSize < sizeof(FILE_DISPOSITION_INFO)) return fail(ERROR_BAD_LENGTH);
      return setDisposition(*object, *static_cast<const FILE_DISPOSITION_INFO*>(information));
    case FileBasicInfo:
      if (bufferSize < sizeof(FILE_BASIC_INFO)) return fail(ERROR_BAD_LENGTH);
      return setBasic(*object, *static_cast<const FILE_BASIC_INFO*>(information));
    default:
      return fail(ERROR_INVALID_PARAMETER);
  }
}
