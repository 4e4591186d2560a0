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

  // Makes a FIFO (named pipe) under the POSIX name; false where there are none.
  static bool makeFifo(const std::string& posixName);

  // A writable folder on another file system than `folder` (shared memory,
  // where the kernel will not copy across), or "" when there is none.
  static std::string folderOnAnotherFileSystem(const std::string& folder);
};
