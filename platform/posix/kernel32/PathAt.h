// A POSIX name as the *at calls take it: an open folder and a name relative to
// it. Linux refuses a whole path of PATH_MAX bytes or more, although the file
// system holds such trees, so a long name is reached by opening its folder
// a piece at a time (each piece shorter than PATH_MAX, links followed as path
// resolution follows them) and handing on only the last component. A short
// name stays as it is, relative to AT_FDCWD, and costs nothing.
#pragma once

#include <fcntl.h>

#include <string>

namespace win32posix {

class PathAt {
 public:
  // The name as it is when short; else its folder opened and its last component.
  static PathAt of(const std::string& posixName);
  // Always opens the folder that holds the last component (O_PATH), for
  // calls that work inside it: unnamed files, temporary names, syncing it.
  static PathAt inFolder(const std::string& posixName);

  PathAt(PathAt&& other) noexcept;
  PathAt& operator=(PathAt&& other) noexcept;
  PathAt(const PathAt&) = delete;
  PathAt& operator=(const PathAt&) = delete;
  ~PathAt();

  // 0, or the errno with which the folder could not be opened.
  int error() const { return openError; }
  int folder() const { return folderFd; }
  const char* name() const { return entry.c_str(); }
  const std::string& posixName() const { return whole; }
  // Hands the folder that inFolder opened over to the caller, who closes it;
  // this then names nothing. -1 when it holds no folder of its own.
  int releaseFolder();

 private:
  PathAt() = default;

  int folderFd = AT_FDCWD;
  bool owned = false;
  int openError = 0;
  std::string entry;
  std::string whole;
};

}  // namespace win32posix
