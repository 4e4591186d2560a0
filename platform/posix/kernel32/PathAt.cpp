/*
 * Splits a POSIX name into an open folder and an entry inside it. The factory of passes a short
 * name through whole and sends a longer one to inFolder, which cuts off the last component and has
 * openInPieces walk to the folder one descriptor at a time. An object holds at most one descriptor
 * of its own, marked by owned; moves and releaseFolder pass that ownership on, so the descriptor
 * is closed once.
 */
#include "platform/posix/kernel32/PathAt.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace win32posix {
namespace {

// Opens `folder` relative to `from` in pieces shorter than PATH_MAX, each cut
// at a separator. Returns the descriptor or -1 with errno set.
int openInPieces(int from, const std::string& folder) {
  int current = from;
  std::size_t start = 0;
  while (start < folder.size()) {
    std::size_t end = folder.size();
    if (end - start >= PATH_MAX) {
      // With PATH_MAX 4096 and start 0 the search begins at index 4095, so a piece has at most
      // 4095 bytes and leaves room for the null.
      end = folder.rfind('/', start + PATH_MAX - 1);
      // A single component longer than PATH_MAX cannot be a name anywhere.
      if (end == std::string::npos || end <= start) {
        if (current != from) close(current);
        errno = ENAMETOOLONG;
        return -1;
      }
    }
    const std::string piece = folder.substr(start, end - start);
    int next = openat(current, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int saved = errno;
    // Closed whether or not openat succeeded, but never from, which is the caller's; close may
    // change errno, hence saved.
    if (current != from) close(current);
    if (next < 0) {
      errno = saved;
      return -1;
    }
    current = next;
    start = end + 1;
  }
  return current;
}

}  // namespace

PathAt PathAt::of(const std::string& posixName) {
  if (posixName.size() < PATH_MAX) {
    PathAt at;
    at.entry = posixName;
    at.whole = posixName;
    return at;
  }
  return inFolder(posixName);
}

PathAt PathAt::inFolder(const std::string& posixName) {
  PathAt at;
  at.whole = posixName;
  // The last component keeps a trailing separator, which says "a folder" to the kernel.
  std::size_t end = posixName.size();
  while (end > 1 && posixName[end - 1] == '/') --end;
  // "/a/b/" gives end 4 and slash 2: folder "/a", entry "b/".
  const std::size_t slash = posixName.rfind('/', end - 1);
  std::string folder;
  if (slash == std::string::npos) {
    folder = ".";
    at.entry = posixName;
  } else {
    folder = slash == 0 ? "/" : posixName.substr(0, slash);
    at.entry = posixName.substr(slash + 1);
  }
  if (at.entry.empty() || at.entry == "/") at.entry = ".";
  const int fd = openInPieces(AT_FDCWD, folder);
  if (fd < 0) {
    // folderFd stays AT_FDCWD here, so a caller that skips error() would look the entry up in the
    // current directory.
    at.openError = errno;
    return at;
  }
  at.folderFd = fd;
  at.owned = true;
  return at;
}

PathAt::PathAt(PathAt&& other) noexcept
    : folderFd(std::exchange(other.folderFd, AT_FDCWD)),
      owned(std::exchange(other.owned, false)),
      openError(other.openError),
      entry(std::move(other.entry)),
      whole(std::move(other.whole)) {}

PathAt& PathAt::operator=(PathAt&& other) noexcept {
  // Without this test a self-move would close the descriptor it goes on to keep.
  if (this != &other) {
    if (owned) close(folderFd);
    folderFd = std::exchange(other.folderFd, AT_FDCWD);
    owned = std::exchange(other.owned, false);
    openError = other.openError;
    entry = std::move(other.entry);
    whole = std::move(other.whole);
  }
  return *this;
}

int PathAt::releaseFolder() {
  if (!owned) return -1;
  owned = false;
  return std::exchange(folderFd, AT_FDCWD);
}

PathAt::~PathAt() {
  if (owned) close(folderFd);
}

}  // namespace win32posix
