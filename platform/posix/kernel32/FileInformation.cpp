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
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/posix/kernel32/FileInfo.h"
#include "platform/posix/kernel32/FileObject.h"
#include "platform/posix/kernel32/PosixError.h"

namespace {

// Devices that answered that they keep no generation: asked once a process.
std::mutex withoutGenerationLock;
std::unordered_set<dev_t> withoutGeneration;

bool knownWithoutGeneration(dev_t device) {
  std::lock_guard<std::mutex> lock(withoutGenerationLock);
  return withoutGeneration.count(device) != 0;
}

void noteWithoutGeneration(dev_t device) {
  std::lock_guard<std::mutex> lock(withoutGenerationLock);
  withoutGeneration.insert(device);
}

// The generation, 0 where the file system has none. The ioctl needs a
// descriptor that reaches the file system's code, which an attribute-only
// handle (O_PATH) does not: a regular file or a folder is opened again
// through it for reading, which neither blocks nor touches the file; any
// other kind (a FIFO, a device) is never opened. A file that cannot be read
// (another user's) gets 0 under this handle, which makes it look like
// another file, the safe side for each check that compares identities.
unsigned generationOf(int fd, bool pathOnly, const win32posix::FileInfo& info) {
  if (knownWithoutGeneration(info.device)) return 0;
  unsigned generation = 0;
  if (!pathOnly) {
    if (ioctl(fd, FS_IOC_GETVERSION, &generation) == 0) return generation;
    if (errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL) noteWithoutGeneration(info.device);
    if (errno != EBADF) return 0;
  }
  if (!S_ISREG(info.mode) && !S_ISDIR(info.mode)) return 0;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const int readable = open(self.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (readable < 0) return 0;
  if (ioctl(readable, FS_IOC_GETVERSION, &generation) != 0) {
    if (errno == ENOTTY || errno == EOPNOTSUPP || errno == EINVAL) noteWithoutGeneration(info.device);
    generation = 0;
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

}  // namespace

using namespace win32posix;

BOOL WINAPI GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION fileInformation) {
  auto object = KernelObjects::findAs<FileObject>(file);
  if (!object) return fail(ERROR_INVALID_HANDLE);
  if (fileInformation == nullptr) return fail(ERROR_INVALID_PARAMETER);
  FileInfo info;
  if (!readOpenFileInfo(object->fd, info)) return failWithErrno(".");
  object->noteIdentity(info.device, static_cast<ino_t>(info.fileIndex));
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
  FileInfo info;
  if (!readOpenFileInfo(object->fd, info)) return failWithErrno(".");
  object->noteIdentity(info.device, static_cast<ino_t>(info.fileIndex));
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
    auto* id = static_cast<PFILE_ID_INFO>(information);
    id->VolumeSerialNumber = info.volumeSerial;
    // The low half is the inode, as the 64-bit index has it; the high half
    // mixes the generation into the birth time, so that either one alone
    // already tells two files under one number apart.
    const ULONGLONG generation = generationOf(object->fd, object->access.pathOnly, info);
    storeLittleEndian(info.fileIndex, id->FileId.Identifier);
    storeLittleEndian(info.birthNanoseconds ^ (generation << 32), id->FileId.Identifier + 8);
    return TRUE;
  }
  auto* tag = static_cast<PFILE_ATTRIBUTE_TAG_INFO>(information);
  tag->FileAttributes = info.attributes;
  // A mount root, the other reparse point of this layer, never opens as
  // itself: the descriptor holds the mounted folder, which is no reparse point.
  tag->ReparseTag = info.reparseTag;
  return TRUE;
}
