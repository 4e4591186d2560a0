#include "platform/posix/kernel32/StaleCopies.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace win32posix {
namespace {

constexpr const char* prefix = ".~copy-";
constexpr const char* markName = "user.win32posix.temporary";
// A process id has at most 8 hex digits (Linux stops at 2^22), the number 16.
constexpr std::size_t longestId = 8;
constexpr std::size_t longestNumber = 16;

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// A run of lowercase hex digits as %lx writes it: 1 to `longest` of them, no
// leading zero unless the value is 0. Its value, and `text` moved past it; false otherwise.
bool readHex(const char*& text, std::size_t longest, unsigned long& value) {
  std::size_t count = 0;
  value = 0;
  while (count < longest + 1 && isLowerHex(text[count])) {
    value = value * 16 + static_cast<unsigned long>(text[count] <= '9' ? text[count] - '0' : text[count] - 'a' + 10);
    ++count;
  }
  if (count == 0 || count > longest || (count > 1 && text[0] == '0')) return false;
  text += count;
  return true;
}

// The process id in a name of copyTemporaryName, else 0.
pid_t processOf(const char* name) {
  if (std::strncmp(name, prefix, std::strlen(prefix)) != 0) return 0;
  const char* rest = name + std::strlen(prefix);
  unsigned long id = 0;
  unsigned long number = 0;
  if (!readHex(rest, longestId, id) || *rest++ != '-' || !readHex(rest, longestNumber, number) || *rest != '\0') {
    return 0;
  }
  return id > 0 && id <= 0x7fffffffUL ? static_cast<pid_t>(id) : 0;
}

// A process that exists but is another user's still runs (EPERM).
bool hasEnded(pid_t id) { return kill(id, 0) != 0 && errno == ESRCH; }

// Whether the folder's entry carries the mark with its own name.
bool carriesItsMark(int folder, const char* name) {
  const int file = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file < 0) return false;
  struct stat status;
  char mark[64];
  const bool regular = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
  const ssize_t length = regular ? fgetxattr(file, markName, mark, sizeof mark) : -1;
  close(file);
  return length >= 0 && static_cast<std::size_t>(length) == std::strlen(name) &&
         std::memcmp(mark, name, static_cast<std::size_t>(length)) == 0;
}

bool isLeftOver(int folder, const char* name) {
  const pid_t id = processOf(name);
  return id != 0 && id != getpid() && hasEnded(id) && carriesItsMark(folder, name);
}

// Folders already looked at, by the name they were reached by.
bool firstVisit(const std::string& folderName) {
  static std::mutex* lock = new std::mutex;  // never destroyed: copies may run during exit
  static std::unordered_set<std::string>* seen = new std::unordered_set<std::string>;
  std::lock_guard<std::mutex> guard(*lock);
  return seen->insert(folderName).second;
}

}  // namespace

std::string copyTemporaryName() {
  static std::atomic<unsigned long> counter{0};
  char name[64];
  std::snprintf(name, sizeof name, "%s%lx-%lx", prefix, static_cast<unsigned long>(getpid()), counter.fetch_add(1));
  return name;
}

// Changing a user attribute needs write permission, which a read-only copy
// lacks unless it is lent for the moment; every caller marks a file that
// nobody sees yet under a name a user could mistake for the copy.
bool markCopyTemporary(int file, const std::string& name) {
  if (fsetxattr(file, markName, name.data(), name.size(), 0) == 0) return true;
  struct stat status;
  if (errno != EACCES || fstat(file, &status) != 0 || (status.st_mode & S_IWUSR) != 0) return false;
  const mode_t mode = status.st_mode & 07777;
  if (fchmod(file, mode | S_IWUSR) != 0) return false;
  const bool marked = fsetxattr(file, markName, name.data(), name.size(), 0) == 0;
  return fchmod(file, mode) == 0 && marked;
}

void unmarkCopyTemporary(int file) { fremovexattr(file, markName); }

void removeStaleCopies(int folder, const std::string& folderName) {
  if (!firstVisit(folderName)) return;
  const int listed = folder == AT_FDCWD ? open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                        : openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* entries = fdopendir(listed);
  if (entries == nullptr) {
    close(listed);
    return;
  }
  while (const struct dirent* entry = readdir(entries)) {
    if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
    if (isLeftOver(dirfd(entries), entry->d_name)) unlinkat(dirfd(entries), entry->d_name, 0);
  }
  closedir(entries);
}

}  // namespace win32posix
