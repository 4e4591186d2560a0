// CreateFileA for the uses of this layer's callers: opening a file or folder
// to examine it or delete it, and opening, creating or truncating a file for
// reading or writing. As on Windows, a folder opens only with
// FILE_FLAG_BACKUP_SEMANTICS, a read-only file does not open for writing, and
// a symbolic link is followed unless FILE_FLAG_OPEN_REPARSE_POINT asks for
// the link itself (which then opens for examining and deleting only: a link
// has no contents of its own to read or write).
//
// Without GENERIC_READ or GENERIC_WRITE (access 0, FILE_READ_ATTRIBUTES,
// FILE_WRITE_ATTRIBUTES, DELETE) the name is opened with O_PATH: that needs
// no read permission and never blocks, not even on a FIFO. With DELETE the
// handle also keeps the folder that holds the name, opened first, and the
// file is opened inside it, so that a deletion through the handle reaches the
// very folder entry it was opened by. Share modes are accepted and not
// enforced: POSIX has no mandatory sharing, and nothing of this layer's
// callers depends on a refusal.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "platform/posix/kernel32/FileObject.h"
#include "platform/posix/kernel32/PathAt.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"

namespace win32posix {

FileObject::~FileObject() {
  close(fd);
  if (place.folder >= 0) close(place.folder);
}

namespace {

struct Request {
  bool read;
  bool write;
  DWORD disposition;
  bool folderAllowed;
  bool linkItself;  // FILE_FLAG_OPEN_REPARSE_POINT
  bool remove;      // DELETE
};

int openFlags(const Request& request) {
  const int follow = request.linkItself ? O_NOFOLLOW : 0;
  if (!request.read && !request.write) return O_PATH | O_CLOEXEC | follow;
  // Non-blocking, so that a FIFO cannot hang the open; cleared once it is open.
  const int access = request.write ? (request.read ? O_RDWR : O_WRONLY) : O_RDONLY;
  return access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | follow;
}

// Opens the existing file or folder. A folder asked for writing is opened for
// reading, which is all a descriptor of a folder can be; a link asked for
// itself is opened as a path, the only way a descriptor can hold a link.
// -1 with errno set.
int openExisting(const PathAt& at, const Request& request) {
  int fd = openat(at.folder(), at.name(), openFlags(request));
  if (fd < 0 && errno == EISDIR && request.folderAllowed) {
    const int follow = request.linkItself ? O_NOFOLLOW : 0;
    fd = openat(at.folder(), at.name(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | follow);
  }
  if (fd < 0 && errno == ELOOP && request.linkItself) {
    fd = openat(at.folder(), at.name(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  }
  return fd;
}

// Creates the file when the disposition allows; `created` says whether it did.
int openOrCreate(const PathAt& at, const Request& request, bool& created) {
  created = false;
  if (request.disposition != OPEN_EXISTING && request.disposition != TRUNCATE_EXISTING) {
    // A new file opens with the access asked for; O_PATH would not create it.
    const int access = request.write ? (request.read ? O_RDWR : O_WRONLY) : O_RDONLY;
    int fd = openat(at.folder(), at.name(), access | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || request.disposition == CREATE_NEW) {
      created = fd >= 0;
      return fd;
    }
  }
  return openExisting(at, request);
}

DWORD checkOpened(int fd, const Request& request, bool created) {
  // Opened for its attributes only, where a folder may come too: nothing to refuse, nothing to look at.
  if (!request.read && !request.write && request.folderAllowed && request.disposition == OPEN_EXISTING) {
    return ERROR_SUCCESS;
  }
  struct stat status;
  if (fstat(fd, &status) != 0) return win32ErrorFor(errno, ".");
  if (S_ISDIR(status.st_mode)) return request.folderAllowed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
  const bool truncates = request.disposition == CREATE_ALWAYS || request.disposition == TRUNCATE_EXISTING;
  // The read-only attribute denies writing to everyone on Windows, the owner included.
  if (!created && (request.write || truncates) && (status.st_mode & S_IWUSR) == 0) return ERROR_ACCESS_DENIED;
  if (!created && truncates && ftruncate(fd, 0) != 0) return win32ErrorFor(errno, ".");
  // The flags it was opened with are known; F_SETFL takes only the status
  // flags of them, of which O_NONBLOCK is the one set. Reads and writes of a
  // regular file never heed it, so only another kind pays for the call.
  if (!created && (request.read || request.write) && !S_ISREG(status.st_mode)) {
    fcntl(fd, F_SETFL, openFlags(request) & ~O_NONBLOCK);
  }
  return ERROR_SUCCESS;
}

DWORD openFile(const std::string& name, const Request& request, int& fd, bool& created, FilePlace& place) {
  PathAt at = request.remove ? PathAt::inFolder(name) : PathAt::of(name);
  if (at.error() != 0) return win32ErrorFor(at.error(), name);
  fd = openOrCreate(at, request, created);
  if (fd < 0 && errno == EEXIST) return ERROR_FILE_EXISTS;
  // A file name with a separator after it is no name at all to Windows.
  if (fd < 0 && errno == ENOTDIR && name.back() == '/') return ERROR_INVALID_NAME;
  if (fd < 0) return win32ErrorFor(errno, name);
  const DWORD error = checkOpened(fd, request, created);
  if (error != ERROR_SUCCESS) {
    close(fd);
    if (created) unlinkat(at.folder(), at.name(), 0);
    return error;
  }
  if (request.remove) {
    place.name = at.name();
    place.folder = at.releaseFolder();
  }
  return ERROR_SUCCESS;
}

bool validDisposition(DWORD disposition) { return disposition >= CREATE_NEW && disposition <= TRUNCATE_EXISTING; }

}  // namespace
}  // namespace win32posix

using namespace win32posix;

HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                          DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
  DWORD error = ERROR_SUCCESS;
  const Request request{(desiredAccess & GENERIC_READ) != 0,
                        (desiredAccess & GENERIC_WRITE) != 0,
                        creationDisposition,
                        (flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) != 0,
                        (flagsAndAttributes & FILE_FLAG_OPEN_REPARSE_POINT) != 0,
                        (desiredAccess & DELETE) != 0};
  if (fileName == nullptr || fileName[0] == '\0') error = ERROR_PATH_NOT_FOUND;
  else if (!validDisposition(creationDisposition)) error = ERROR_INVALID_PARAMETER;
  int fd = -1;
  bool created = false;
  FilePlace place;
  if (error == ERROR_SUCCESS) error = openFile(posixPath(fileName), request, fd, created, place);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  // Documented: OPEN_ALWAYS and CREATE_ALWAYS say whether the file was there already.
  const bool mayCreate = creationDisposition == OPEN_ALWAYS || creationDisposition == CREATE_ALWAYS;
  SetLastError(mayCreate && !created ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  FileAccess access;
  access.write = request.write;
  access.writeAttributes = request.write || (desiredAccess & FILE_WRITE_ATTRIBUTES) != 0;
  access.remove = request.remove;
  access.pathOnly = !request.read && !request.write && !created;
  return KernelObjects::add(std::make_shared<FileObject>(fd, access, std::move(place)));
}
