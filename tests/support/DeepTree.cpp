/*
 * Builds, uses and removes a folder chain through descriptors, so that each system call gets a
 * short relative name. The constructor descends one level at a time and keeps the last descriptor,
 * which the file methods work from. The destructor starts again at the top and empties the chain
 * recursively. On Windows the methods are stubs and available() returns false.
 */
#include "tests/support/DeepTree.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#endif

#ifdef _WIN32

bool DeepTree::available() { return false; }
DeepTree::DeepTree(const std::string&) {}
DeepTree::~DeepTree() {}
void DeepTree::writeFile(const std::string&, const std::string&) const {}
std::string DeepTree::readFile(const std::string&) const { return std::string(); }
std::vector<std::string> DeepTree::list(const std::string&) const { return {}; }
int DeepTree::mode(const std::string&) const { return -1; }

#else

namespace {

// 200 bytes stay below the usual limit of 255 for one name; only the whole path is too long.
const std::string component(200, 'd');
constexpr int levels = 25;  // 25 * 201 bytes: well past PATH_MAX

void removeContents(int folder) {
  // closedir closes the descriptor its stream was given, so the stream gets a duplicate and the
  // caller's stays usable for the calls below.
  int listing = dup(folder);
  DIR* dir = fdopendir(listing);
  if (dir == nullptr) {
    close(listing);
    return;
  }
  // Names are gathered before anything is removed, because deleting during readdir could disturb
  // the listing.
  std::vector<std::string> names;
  while (struct dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.emplace_back(entry->d_name);
  }
  closedir(dir);
  for (const std::string& name : names) {
    struct stat status;
    // A symbolic link is not followed: it is unlinked itself, and its target stays untouched.
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(status.st_mode)) {
      // Best effort: a folder that stays closed fails the openat below and is
      // left, as any folder that cannot be emptied is.
      const int reopened = fchmodat(folder, name.c_str(), 0700, 0);
      static_cast<void>(reopened);
      int inner = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (inner >= 0) {
        removeContents(inner);
        close(inner);
      }
      unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    } else {
      unlinkat(folder, name.c_str(), 0);
    }
  }
}

}  // namespace

bool DeepTree::available() { return true; }

DeepTree::DeepTree(const std::string& root) {
  top = root + "/" + component;
  deepest = root;
  int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int level = 0; level < levels && folder >= 0; ++level) {
    mkdirat(folder, component.c_str(), 0777);
    int next = openat(folder, component.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The parent is closed whether or not the child opened, so one descriptor is held at a time; a
    // failed openat leaves -1, which ends the loop.
    close(folder);
    folder = next;
    deepest += "\\" + component;
  }
  deepestFd = folder;
  if (deepestFd < 0) ADD_FAILURE() << "could not make the deep folders";
}

DeepTree::~DeepTree() {
  if (deepestFd >= 0) close(deepestFd);
  // The first folder's path is still short enough for a plain open.
  int topFd = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (topFd >= 0) {
    removeContents(topFd);
    close(topFd);
  }
  rmdir(top.c_str());
}

void DeepTree::writeFile(const std::string& name, const std::string& contents) const {
  int fd = openat(deepestFd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  // A failed assertion returns from here, so nothing is written to a bad descriptor.
  ASSERT_GE(fd, 0) << name;
  EXPECT_EQ(write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
  close(fd);
}

std::string DeepTree::readFile(const std::string& name) const {
  int fd = openat(deepestFd, name.c_str(), O_RDONLY | O_CLOEXEC);
  // The marker tells a file that cannot be opened from an empty one.
  if (fd < 0) return "<missing>";
  std::string contents;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) contents.append(buffer, static_cast<std::size_t>(got));
  close(fd);
  return contents;
}

std::vector<std::string> DeepTree::list(const std::string& subFolder) const {
  std::vector<std::string> names;
  int fd = openat(deepestFd, subFolder.empty() ? "." : subFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
  if (dir == nullptr) {
    // The stream owns the descriptor once fdopendir succeeds; only after its failure must it be
    // closed here.
    if (fd >= 0) close(fd);
    return names;
  }
  while (struct dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.emplace_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

int DeepTree::mode(const std::string& name) const {
  struct stat status;
  if (fstatat(deepestFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  // Drops the file type bits: 0100644 becomes 0644.
  return static_cast<int>(status.st_mode & 07777);
}

#endif
