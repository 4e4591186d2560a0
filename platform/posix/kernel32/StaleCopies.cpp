#include "platform/posix/kernel32/StaleCopies.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace win32posix {
namespace {

constexpr const char* prefix = ".~copy-";

std::size_t hexDigits(const char* text) {
  std::size_t count = 0;
  while (std::isxdigit(static_cast<unsigned char>(text[count]))) ++count;
  return count;
}

std::size_t alphanumerics(const char* text) {
  std::size_t count = 0;
  while (std::isalnum(static_cast<unsigned char>(text[count]))) ++count;
  return count;
}

// "<id>-<number>" of this version: the process id, else 0.
long processOf(const char* rest) {
  const std::size_t id = hexDigits(rest);
  if (id == 0 || id > 8 || rest[id] != '-') return 0;
  const std::size_t number = hexDigits(rest + id + 1);
  if (number == 0 || rest[id + 1 + number] != '\0') return 0;
  return std::strtol(std::string(rest, id).c_str(), nullptr, 16);
}

// Earlier versions: six letters or digits (mkostemp's), or twelve hex digits.
bool isEarlierVersions(const char* rest) {
  const std::size_t length = std::strlen(rest);
  return (length == 6 && alphanumerics(rest) == 6) || (length == 12 && hexDigits(rest) == 12);
}

bool isRunning(long id) { return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM; }

bool isLeftOver(const char* name) {
  if (std::strncmp(name, prefix, std::strlen(prefix)) != 0) return false;
  const char* rest = name + std::strlen(prefix);
  const long id = processOf(rest);
  if (id == 0) return isEarlierVersions(rest);
  return id != static_cast<long>(getpid()) && !isRunning(id);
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
    if (isLeftOver(entry->d_name)) unlinkat(dirfd(entries), entry->d_name, 0);
  }
  closedir(entries);
}

}  // namespace win32posix
