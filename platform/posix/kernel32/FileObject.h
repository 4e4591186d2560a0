// An open file or folder behind a HANDLE that CreateFileA returned: the
// descriptor and what the caller asked to do with it. Windows checks the
// access a handle was opened with on every call; so does the layer.
#pragma once

#include "platform/posix/kernel32/KernelObjects.h"

namespace win32posix {

class FileObject : public KernelObject {
 public:
  FileObject(int descriptor, bool writable) : fd(descriptor), canWrite(writable) {}
  ~FileObject() override;
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  const int fd;
  const bool canWrite;  // opened with GENERIC_WRITE
};

}  // namespace win32posix
