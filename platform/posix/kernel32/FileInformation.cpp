// GetFileInformationByHandle(Ex): what FileInfo knows of the open file, with
// the identity (volume serial, file index) that tells two names of one file
// apart from two files, and the reparse tag of a link opened as itself.
//
// An inode number is free for the next new file the moment its file is gone
// (ext4 hands it out again at once), so the 128-bit FileIdInfo carries what
// NTFS's sequence number carries: the inode's generation (FS_IOC_GETVERSION,
// where the file system answers it: ext4 draws a new one for every inode,
// tmpfs has none) and its birth time (statx, where the file system records
// one: ext4 and tmpfs do). Either one tells a file made under a reused
// number from the one before; a file system with neither (FAT through FUSE)
// has the inode number alone.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/posix/kernel32/FileInfo.h"
#include "platform/posix/kernel32/FileObject.h"
#include "platform/posix/kernel32/PosixError.h"

namespace {

// Devices a question about generations was answered for once a process, so
// that it is not asked again of every file there.
class DeviceSet {
 public:
  bool has(dev_t device) {
    std::lock_guard<std::mutex> guard(lock);  // seldom
    return devices.count(device) != 0;
  }
  void add(dev_t device) {
    std::lock_guard<std::mutex> guard(lock);  // seldom
    devices.insert(device);
  }

 private:
  std::mutex lock;
  std::unordered_set<dev_t> devices;
};

// Devices that answered that they keep no generation.
DeviceSet withoutGeneration;
// Devices whose file handles carry no generation in the one form read here.
DeviceSet withoutHandleGeneration;

// The generation as the file system's own file handle carries it, where that
// handle is the common inode-and-generation form (ext4's): one call that an
// attribute-only descriptor answers too, and for a file this user cannot
// read. The form is checked against the inode number the handle must hold;
// false for any other form, which the caller then asks the ioctl.
bool generationFromHandle(int fd, const win32posix::FileInfo& info, unsigned& generation) {
  constexpr int inodeAndGeneration = 1;  // FILEID_INO32_GEN: 32-bit inode, then the generation
  if (withoutHandleGeneration.has(info.device)) return false;
  alignas(struct file_handle) unsigned char storage[sizeof(struct file_handle) + MAX_HANDLE_SZ];
  auto* handle = reinterpret_cast<struct file_handle*>(storage);
  handle->handle_bytes = MAX_HANDLE_SZ;
  int mountId = 0;
  // A file system whose handles take another form, or none, or a process
  // refused the call (a sandbox's filter) answers the same way every time.
  if (name_to_handle_at(fd, "", handle, &mountId, AT_EMPTY_PATH) != 0 ||
      handle->handle_type != inodeAndGeneration || handle->handle_bytes != 8) {
    withoutHandleGeneration.add(info.device);
    return false;
  }
  std::uint32_t fields[2];
  std::memcpy(fields, handle->f_handle, sizeof fields);
  if (fields[0] != static_cast<std::uint32_t>(info.fileIndex)) {
    withoutHandleGeneration.add(info.device);
    return false;
  }
  generation = fields[1];
  return true;
}

// The generation, 0 where the file system has none. The ioctl needs a
// descriptor that reaches the file system's code, which an attribute-only
// handle (O_PATH) does not: such a handle reads it from the file handle
// where it can, else a regular file or a folder is opened again through it
// for reading, which neither blocks nor touches the file; any other kind (a
// FIFO, a device) is never opened. A file that cannot be read (another
// user's) and whose file handle carries no generation gets 0 under this
// handle, which makes it look like another file, the safe side for each
// check that compares identities.
//
// The ioctl's argument is declared a long: ext4 fills 32 bits of it, but a
// FUSE server is handed the declared size and may fill all of it, so the
// answer lands in a long and never in a smaller variable.
unsigned generationOf(int fd, bool pathOnly, const win32posix::FileInfo& info) {
  if (withoutGeneration.has(info.device)) return 0;
  unsigned generation = 0;
  long answer = 0;
  if (!pathOnly) {
    if (ioctl(fd, FS_IOC_GETVERSION, &answer) == 0) return static_cast<unsigned>(answer);
    if (errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL) withoutGeneration.add(info.device);
    if (errno != EBADF) return 0;
  }
  if (generationFromHandle(fd, info, generation)) return generation;
  if (!S_ISREG(info.mode) && !S_ISDIR(info.mode)) return 0;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const int readable = open(self.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (readable < 0) return 0;
  if (ioctl(readable, FS_IOC_GETVERSION, &answer) == 0) {
    generation = static_cast<unsigned>(answer);
  } else if (errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL) {
    withoutGeneration.add(info.device);
  }
  close(readable);
  return generation;
}

LARGE_INTEGER largeOf(const FILETIME& time) {
  LARGE_INTEGER large;
  large.QuadPart = static_cast<LONGLONG>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return large;
}

void storeLittleEndian(ULONGLONG value, BYTE* bytes) {
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
}

void noteIdPartsOf(win32posix::FileObject& object, const win32posix::FileInfo& info) {
  win32posix::FileObject::IdParts parts;
  parts.device = info.device;
  parts.index = info.fileIndex;
  parts.volumeSerial = info.volumeSerial;
  parts.birthNanoseconds = info.birthNanoseconds;
  parts.mode = info.mode;
  object.noteIdParts(parts);
}

}  // namespace

using namespace win32posix;

namespace {

BOOL fillId(FileObject& object, FileObject::IdParts& parts, LPVOID information) {
  if (!parts.highKnown) {
    FileInfo info;
    info.device = parts.device;
    info.fileIndex = parts.index;
    info.mode = parts.mode;
    // The low half is the inode, as the 64-bit index has it; the high half
    // mixes the generation into the birth time, so that either one alone
    // already tells two files under one number apart.
    const ULONGLONG generation = generationOf(object.fd, object.access.pathOnly, info);
    parts.high = parts.birthNanoseconds ^ (generation << 32);
    parts.highKnown = true;
    object.noteIdParts(parts);
  }
  auto* id = static_cast<PFILE_ID_INFO>(information);
  id->VolumeSerialNumber = parts.volumeSerial;
  storeLittleEndian(parts.index, id->FileId.Identifier);
  storeLittleEndian(parts.high, id->FileId.Identifier + 8);
  return TRUE;
}

}  // namespace

// A FIFO or a socket is a pipe to Win32, a terminal or other device a
// character file; files and folders are disk files.
DWORD WINAPI GetFileType(HANDLE file) {
  auto object = KernelObjects::findAs<FileObject>(file);
  if (!object) {
    fail(ERROR_INVALID_HANDLE);
    return FILE_TYPE_UNKNOWN;
  }
  struct stat status;
  if (fstat(object->fd, &status) != 0) {
    failWithErrno(".");
    return FILE_TYPE_UNKNOWN;
  }
  SetLastError(NO_ERROR);
  if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) return FILE_TYPE_DISK;
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return FILE_TYPE_PIPE;
  if (S_ISCHR(status.st_mode)) return FILE_TYPE_CHAR;
  return FILE_TYPE_UNKNOWN;
}

BOOL WINAPI GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION fileInformation) {
  auto object = KernelObjects::findAs<FileObject>(file);
  if (!object) return fail(ERROR_INVALID_HANDLE);
  if (fileInformation == nullptr) return fail(ERROR_INVALID_PARAMETER);
  FileInfo info;
  if (!readOpenFileInfo(object->fd, info)) return failWithErrno(".");
  object->noteIdentity(info.device, static_cast<ino_t>(info.fileIndex));
  noteIdPartsOf(*object, info);
  fillCommonFields(info, *fileInformation);
  fileInformation->dwVolumeSerialNumber = info.volumeSerial;
  fileInformation->nNumberOfLinks = info.links;
  fileInformation->nFileIndexHigh = static_cast<DWORD>(info.fileIndex >> 32);
  fileInformation->nFileIndexLow = static_cast<DWORD>(info.fileIndex & 0xFFFFFFFFu);
  return TRUE;
}

// FileAttributeTagInfo, FileBasicInfo (times, the change time among them, and
// attributes), FileStandardInfo (the size) and FileIdInfo: the classes the
// layer's callers ask for.
BOOL WINAPI GetFileInformationByHandleEx(HANDLE file, FILE_INFO_BY_HANDLE_CLASS infoClass, LPVOID information,
                                         DWORD bufferSize) {
  auto object = KernelObjects::findAs<FileObject>(file);
  if (!object) return fail(ERROR_INVALID_HANDLE);
  DWORD needed = 0;
  switch (infoClass) {
    case FileAttributeTagInfo:
      needed = sizeof(FILE_ATTRIBUTE_TAG_INFO);
      break;
    case FileBasicInfo:
      needed = sizeof(FILE_BASIC_INFO);
      break;
    case FileStandardInfo:
      needed = sizeof(FILE_STANDARD_INFO);
      break;
    case FileIdInfo:
      needed = sizeof(FILE_ID_INFO);
      break;
    default:
      return fail(ERROR_INVALID_PARAMETER);
  }
  if (information == nullptr || bufferSize < needed) return fail(ERROR_BAD_LENGTH);
  FileObject::IdParts parts;
  if (infoClass == FileIdInfo && object->idParts(parts)) return fillId(*object, parts, information);
  FileInfo info;
  if (!readOpenFileInfo(object->fd, info)) return failWithErrno(".");
  object->noteIdentity(info.device, static_cast<ino_t>(info.fileIndex));
  noteIdPartsOf(*object, info);
  if (infoClass == FileBasicInfo) {
    auto* basic = static_cast<PFILE_BASIC_INFO>(information);
    basic->CreationTime = largeOf(info.creationTime);
    basic->LastAccessTime = largeOf(info.lastAccessTime);
    basic->LastWriteTime = largeOf(info.lastWriteTime);
    basic->ChangeTime = largeOf(info.changeTime);
    basic->FileAttributes = info.attributes;
    return TRUE;
  }
  if (infoClass == FileStandardInfo) {
    auto* standard = static_cast<PFILE_STANDARD_INFO>(information);
    // The layer keeps no allocation of its own to report: the size stands for it.
    standard->AllocationSize.QuadPart = static_cast<LONGLONG>(info.size);
    standard->EndOfFile.QuadPart = static_cast<LONGLONG>(info.size);
    standard->NumberOfLinks = info.links;
    standard->DeletePending = object->deleted ? TRUE : FALSE;
    standard->Directory = (info.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TRUE : FALSE;
    return TRUE;
  }
  if (infoClass == FileIdInfo) {
    object->idParts(parts);
    return fillId(*object, parts, information);
  }
  auto* tag = static_cast<PFILE_ATTRIBUTE_TAG_INFO>(information);
  tag->FileAttributes = info.attributes;
  // A mount root, the other reparse point of this layer, never opens as
  // itself: the descriptor holds the mounted folder, which is no reparse point.
  tag->ReparseTag = info.reparseTag;
  return TRUE;
}
