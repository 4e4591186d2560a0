// What Win32 reports about one name or open file: attributes, size and times,
// as GetFileAttributesA(Ex), the search records and GetFileInformationByHandle
// share them, and the identity that only the handle call reports.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/win32.h"

namespace win32posix {

struct FileInfo {
  DWORD attributes = 0;
  ULONGLONG size = 0;
  FILETIME creationTime = {0, 0};
  FILETIME lastAccessTime = {0, 0};
  FILETIME lastWriteTime = {0, 0};
  // The inode's last change (contents, attributes, links, a rename): what a
  // rewrite that sets its time of last write back cannot hide.
  FILETIME changeTime = {0, 0};
  // The device folded into 32 bits as major << 20 | minor, which is how the
  // kernel itself sizes them, so no two devices share a serial.
  DWORD volumeSerial = 0;
  ULONGLONG fileIndex = 0;  // the inode
  // The birth time in nanoseconds since 1970, where the file system records
  // one (statx STATX_BTIME); else 0. A file made under a freed inode number
  // has a later one.
  ULONGLONG birthNanoseconds = 0;
  unsigned mode = 0;  // the POSIX type and permissions
  dev_t device = 0;         // the whole device, as stat() gives it
  DWORD links = 0;
  // With FILE_ATTRIBUTE_REPARSE_POINT, what kind: IO_REPARSE_TAG_SYMLINK for
  // a symbolic link, IO_REPARSE_TAG_MOUNT_POINT for a mount root; else 0.
  DWORD reparseTag = 0;
};

// The fields that the search record, GetFileAttributesExA's record and the
// handle's information share, under the same names in all three.
template <class Record>
void fillCommonFields(const FileInfo& info, Record& record) {
  record.dwFileAttributes = info.attributes;
  record.ftCreationTime = info.creationTime;
  record.ftLastAccessTime = info.lastAccessTime;
  record.ftLastWriteTime = info.lastWriteTime;
  record.nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
  record.nFileSizeLow = static_cast<DWORD>(info.size & 0xFFFFFFFFu);
}

// Reads the entry `name` relative to the open folder `folder` (AT_FDCWD for the
// current directory). A symbolic link is a reparse point, and so is a folder
// on which another file system (or a bind mount) is mounted, as a volume
// mount point is on Windows; a drive-like root ("/") and the "." and ".."
// entries are not. Everything else (folder or not, read-only or not, size,
// times) comes from what a link points to, or from the link itself when it
// dangles. False with errno set when the name itself cannot be examined.
bool readFileInfo(int folder, const std::string& name, FileInfo& info);

// The same for an open file. Links were followed when it was opened, unless
// the descriptor holds a link itself (FILE_FLAG_OPEN_REPARSE_POINT): that is
// a reparse point of size 0, whatever it points to. False with errno set.
bool readOpenFileInfo(int fd, FileInfo& info);

}  // namespace win32posix
