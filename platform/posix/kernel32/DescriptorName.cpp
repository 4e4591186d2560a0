#include "platform/posix/kernel32/DescriptorName.h"

#include <dirent.h>
#include <pthread.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

namespace win32posix {
namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The entry of `parent` that is `child`. Where a file system is mounted on
// the child, its entry carries the inode number of the folder beneath, so
// then every folder entry is examined. Takes `parent` over.
bool entryNaming(int parent, const struct stat& child, bool mountedHere, std::string& entry) {
  DIR* listing = fdopendir(parent);
  if (listing == nullptr) {
    close(parent);
    return false;
  }
  bool found = false;
  while (!found) {
    errno = 0;
    const struct dirent* item = readdir(listing);
    if (item == nullptr) break;
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    const bool maybeMounted = mountedHere && (item->d_type == DT_DIR || item->d_type == DT_UNKNOWN);
    if (item->d_ino != child.st_ino && !maybeMounted) continue;
    struct stat status;
    if (fstatat(dirfd(listing), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(status, child)) {
      entry = name;
      found = true;
    }
  }
  const int saved = errno == 0 ? ENOENT : errno;
  closedir(listing);
  errno = saved;
  return found;
}

// The process's own /proc/self/fd, kept open: reading a descriptor's link
// there looks up one entry instead of walking four. A child that fork made
// has a table of descriptors of its own, so it lets go of its parent's and
// opens its own when it needs it. AT_FDCWD with the whole name where /proc
// cannot be opened at all.
std::atomic<int> ownDescriptors{-1};

void forgetParentsDescriptors() {
  const int inherited = ownDescriptors.exchange(-1);
  if (inherited >= 0) close(inherited);
}

int ownDescriptorFolder() {
  static const bool watched = pthread_atfork(nullptr, nullptr, forgetParentsDescriptors) == 0;
  const int known = ownDescriptors.load();
  if (known >= 0 || !watched) return known;
  const int opened = open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (opened < 0) return -1;
  int expected = -1;
  if (ownDescriptors.compare_exchange_strong(expected, opened)) return opened;
  close(opened);  // another thread opened it first
  return expected;
}

bool readLinkOf(int fd, std::string& name) {
  const int folder = ownDescriptorFolder();
  const std::string self = folder >= 0 ? std::to_string(fd) : "/proc/self/fd/" + std::to_string(fd);
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlinkat(folder >= 0 ? folder : AT_FDCWD, self.c_str(), buffer.data(), buffer.size());
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) < buffer.size()) {
      name.assign(buffer.data(), static_cast<std::size_t>(length));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

bool folderName(int folder, std::string& name) {
  std::vector<std::string> parts;
  int current = openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (current < 0) return false;
  for (;;) {
    struct stat here;
    struct stat above;
    const int parent = openat(current, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool examined = parent >= 0 && fstat(current, &here) == 0 && fstat(parent, &above) == 0;
    close(current);
    if (!examined) {
      if (parent >= 0) close(parent);
      return false;
    }
    if (sameFile(here, above)) {  // the root is its own parent
      close(parent);
      break;
    }
    current = openat(parent, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::string entry;
    if (current < 0 || !entryNaming(parent, here, here.st_dev != above.st_dev, entry)) {
      if (current >= 0) close(current);
      return false;
    }
    parts.push_back(entry);
  }
  std::reverse(parts.begin(), parts.end());
  name.clear();
  for (const std::string& part : parts) name += "/" + part;
  if (name.empty()) name = "/";
  return true;
}

bool descriptorName(int fd, std::string& name) {
  const bool read = readLinkOf(fd, name);
  const int readError = errno;
  // A file with no name left reads as the last name it had and " (deleted)";
  // only then, or when the name is too long, is the file itself looked at.
  static const std::string deletedMark = " (deleted)";
  const bool maybeDeleted =
      read && name.size() >= deletedMark.size() && name.compare(name.size() - deletedMark.size(), std::string::npos, deletedMark) == 0;
  if (read && !maybeDeleted) return true;
  if (!read && readError != ENAMETOOLONG) {
    errno = readError;
    return false;
  }
  struct stat status;
  if (fstat(fd, &status) != 0) return false;
  if (status.st_nlink == 0 && !S_ISDIR(status.st_mode)) {
    errno = ENOENT;
    return false;
  }
  if (read) return true;
  if (S_ISDIR(status.st_mode)) return folderName(fd, name);
  errno = ENAMETOOLONG;
  return false;
}

}  // namespace win32posix
