// What Win32 reports about one name: attributes, size and times, as
// GetFileAttributesA and the search records share them.
#pragma once

#include <string>

#include "platform/win32.h"

namespace win32posix {

struct FileInfo {
  DWORD attributes = 0;
  ULONGLONG size = 0;
  FILETIME creationTime = {0, 0};
  FILETIME lastAccessTime = {0, 0};
  FILETIME lastWriteTime = {0, 0};
};

// Reads the entry `name` relative to the open folder `folder` (AT_FDCWD for the
// current directory). A symbolic link is a reparse point; everything else
// (folder or not, read-only or not, size, times) comes from what it points to,
// or from the link itself when it dangles. False with errno set when the name
// itself cannot be examined.
bool readFileInfo(int folder, const std::string& name, FileInfo& info);

}  // namespace win32posix
