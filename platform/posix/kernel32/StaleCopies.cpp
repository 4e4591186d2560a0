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
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/win32.h"

namespace win32posix {
namespace {

constexpr const char* markName = "user.win32posix.temporary";

// The process id in a name of copyTemporaryName, else 0.
pid_t processOf(const char* name) {
  const std::uint32_t id = processInTemporaryName(name, platformCopyTemporaryForm);
  return id <= 0x7fffffffU ? static_cast<pid_t>(id) : 0;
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
  std::lock_guard<std::mutex> guard(*lock);  // seldom
  return seen->insert(folderName).second;
}

}  // namespace

std::string copyTemporaryName() {
  static std::atomic<std::uint64_t> counter{0};
  return temporaryNameOf(platformCopyTemporaryForm, static_cast<std::uint32_t>(getpid()), counter.fetch_add(1));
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
