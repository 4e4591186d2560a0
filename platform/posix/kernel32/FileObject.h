// An open file or folder behind a HANDLE that CreateFileA returned: the
// descriptor and what the caller asked to do with it. Windows checks the
// access a handle was opened with on every call; so does the layer.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <mutex>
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

  // What the 128-bit id is made of: the volume, the inode, its birth time and
  // its type, none of which an open file can change, and the high half once
  // worked out. Noted by the first call that reads the file's state, so that
  // asking for the id afterwards costs the file system nothing.
  struct IdParts {
    dev_t device = 0;
    unsigned long long index = 0;
    unsigned volumeSerial = 0;
    unsigned long long birthNanoseconds = 0;
    unsigned mode = 0;
    bool highKnown = false;
    unsigned long long high = 0;
  };
  bool idParts(IdParts& parts) const {
    std::lock_guard<std::mutex> lock(idLock);
    if (!idKnown) return false;
    parts = id;
    return true;
  }
  // Keeps what an earlier call noted: the parts never change, and a high half
  // already worked out stays the one every later call answers.
  void noteIdParts(const IdParts& parts) {
    std::lock_guard<std::mutex> lock(idLock);
    if (idKnown && (id.highKnown || !parts.highKnown)) return;
    id = parts;
    idKnown = true;
  }

 private:
  mutable std::mutex idLock;
  bool idKnown = false;
  IdParts id;
  std::atomic<dev_t> knownDevice{0};
  std::atomic<ino_t> knownInode{0};
  std::atomic<bool> identityKnown{false};
};

}  // namespace win32posix
