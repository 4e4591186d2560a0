// Cases that only a POSIX host can stage: permission bits that bind, folders
// an unprivileged user cannot read, a limit on the size of written files.
// Where available() is false (Windows, Wine), the tests that need them skip.
#pragma once

#include <functional>
#include <string>

class PosixOnly {
 public:
  static bool available();

  // Runs body in a forked child and returns its exit code; -1 when the child
  // did not exit normally or no child can be made here. The child leaves with
  // _exit, so nothing of the parent's test state is torn down twice.
  static int runInChild(const std::function<int()>& body);

  // Runs body in a forked child and kills it (SIGKILL) `milliseconds` after
  // it started; returns when the child is gone. Does nothing where no child
  // can be made.
  static void killChildAfter(unsigned milliseconds, const std::function<void()>& body);

  // In a child: leaves root for user and group 65534, so that permission bits
  // bind; a process that is not root has nothing to leave. True on success.
  static bool dropPrivileges();

  // In a child: limits the size of the files it writes to `bytes`. The signal
  // that the kernel raises for a write past it (SIGXFSZ) is left as the layer
  // set it up.
  static bool limitFileSize(unsigned long long bytes);

  // In a child: enters a mount namespace of its own (and a user namespace
  // first when not root) and mounts the folder `from` on the folder `onto`,
  // read-only when asked. False where the system permits neither.
  static bool bindMount(const std::string& from, const std::string& onto, bool readOnly = false);

  // In a child, as bindMount: mounts an empty file system of `bytes` bytes on
  // the folder `onto`.
  static bool mountSmallFileSystem(const std::string& onto, unsigned long long bytes);

  // In a child: from now on the kernel refuses to make unnamed files
  // (O_TMPFILE fails with EOPNOTSUPP), as some file systems do.
  static bool refuseUnnamedFiles();

  // In a child: from now on the kernel refuses to link a file by its
  // descriptor alone (linkat with AT_EMPTY_PATH fails with ENOENT), as kernels
  // before 6.10 do for a process without CAP_DAC_READ_SEARCH.
  static bool refuseLinkingByDescriptor();

  // In a child: from now on the kernel refuses to rename without replacing
  // (renameat2 with RENAME_NOREPLACE fails with EINVAL), as some file systems do.
  static bool refuseRenamingWithoutReplacing();

  // In a child: from now on the kernel refuses every hard link (linkat
  // fails with EPERM), as FAT and exFAT do.
  static bool refuseHardLinks();

  // Makes a FIFO (named pipe) under the POSIX name; false where there are none.
  static bool makeFifo(const std::string& posixName);

  // A writable folder on another file system than `folder` (shared memory,
  // where the kernel will not copy across), or "" when there is none.
  static std::string folderOnAnotherFileSystem(const std::string& folder);
};
