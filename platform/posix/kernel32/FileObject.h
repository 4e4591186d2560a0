// An open file or folder behind a HANDLE that CreateFileA returned: the
// descriptor and what the caller asked to do with it. Windows checks the
// access a handle was opened with on every call; so does the layer.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <string>
#include <utility>

#include "platform/posix/kernel32/KernelObjects.h"

namespace win32posix {

// What a handle may do besides reading, as CreateFileA's access asked.
struct FileAccess {
  bool write = false;            // GENERIC_WRITE
  bool writeAttributes = false;  // FILE_WRITE_ATTRIBUTES, which GENERIC_WRITE includes
  bool remove = false;           // DELETE
  // Opened for neither reading nor writing: an O_PATH descriptor, which no
  // ioctl reaches.
  bool pathOnly = false;
};

// Where a handle opened with DELETE access was found: its folder, opened when
// the handle was, and its name there. A deletion through the handle goes to
// that folder entry and only while it still holds the handle's own file.
struct FilePlace {
  int folder = -1;
  std::string name;
};

class FileObject : public KernelObject {
 public:
  FileObject(int descriptor, FileAccess granted, FilePlace where)
      : fd(descriptor), canWrite(granted.write), access(granted), place(std::move(where)) {}
  ~FileObject() override;
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  const int fd;
  const bool canWrite;  // opened with GENERIC_WRITE
  const FileAccess access;
  const FilePlace place;  // folder -1 without DELETE access
  std::atomic<bool> deleted{false};  // its name went through FileDispositionInfo

  // The file's device and inode, which no open file changes: kept from the
  // first call that examined the descriptor. False until one has.
  bool identity(dev_t& device, ino_t& inode) const {
    if (!identityKnown.load(std::memory_order_acquire)) return false;
    device = knownDevice.load(std::memory_order_relaxed);
    inode = knownInode.load(std::memory_order_relaxed);
    return true;
  }
  void noteIdentity(dev_t device, ino_t inode) {
    knownDevice.store(device, std::memory_order_relaxed);
    knownInode.store(inode, std::memory_order_relaxed);
    identityKnown.store(true, std::memory_order_release);
  }

 private:
  std::atomic<dev_t> knownDevice{0};
  std::atomic<ino_t> knownInode{0};
  std::atomic<bool> identityKnown{false};
};

}  // namespace win32posix
