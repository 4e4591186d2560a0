#include "platform/posix/kernel32/SyncLedger.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>

namespace win32posix {
namespace {

constexpr std::size_t ledgerLimit = 65536;

struct FileKey {
  dev_t device;
  ino_t inode;
  bool operator==(const FileKey& other) const { return device == other.device && inode == other.inode; }
};

struct FileKeyHash {
  std::size_t operator()(const FileKey& key) const {
    return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(key.inode) * 0x9E3779B97F4A7C15ull ^
                                      static_cast<std::uint64_t>(key.device));
  }
};

struct Record {
  std::uint64_t generation;
  struct timespec ctime;
  std::uint64_t age;  // key into the age order, for pruning
};

bool sameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

class Ledger {
 public:
  void record(const struct stat& status, std::uint64_t generation) {
    const FileKey key{status.st_dev, status.st_ino};
    auto found = files.find(key);
    if (found != files.end()) ages.erase(found->second.age);
    const std::uint64_t age = nextAge++;
    files[key] = Record{generation, status.st_ctim, age};
    ages.emplace(age, key);
    while (files.size() > ledgerLimit) {
      files.erase(ages.begin()->second);
      ages.erase(ages.begin());
    }
  }

  // After a sync that began at `startedAt`: the state seen before it began is
  // on disk, unless a change recorded while it ran is newer than that state.
  void recordSynced(const struct stat& status, std::uint64_t startedAt) {
    auto found = files.find(FileKey{status.st_dev, status.st_ino});
    if (found == files.end() || found->second.generation <= startedAt) record(status, startedAt);
  }

  bool isDurable(const struct stat& status) const {
    auto found = files.find(FileKey{status.st_dev, status.st_ino});
    if (found == files.end() || !sameTime(found->second.ctime, status.st_ctim)) return false;
    auto synced = syncedFrom.find(status.st_dev);
    return synced != syncedFrom.end() && synced->second >= found->second.generation;
  }

  void syncCompleted(dev_t device, std::uint64_t startedAt) {
    std::uint64_t& latest = syncedFrom[device];
    latest = std::max(latest, startedAt);
  }

  std::uint64_t changes = 0;  // the generation: how many changes were recorded

 private:
  std::unordered_map<FileKey, Record, FileKeyHash> files;
  std::map<std::uint64_t, FileKey> ages;
  std::uint64_t nextAge = 0;
  // Per device: the generation at which the latest completed syncfs began.
  std::unordered_map<dev_t, std::uint64_t> syncedFrom;
};

std::mutex& ledgerLock() {
  static std::mutex* instance = new std::mutex;  // never destroyed: files may be flushed during exit
  return *instance;
}

Ledger& ledger() {
  static Ledger* instance = new Ledger;
  return *instance;
}

std::atomic<unsigned long long> syncs{0};

}  // namespace

void SyncLedger::recordChange(const struct stat& status) {
  std::lock_guard<std::mutex> guard(ledgerLock());
  Ledger& l = ledger();
  l.record(status, ++l.changes);
}

int SyncLedger::flush(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0) return errno;
  std::uint64_t startedAt = 0;
  {
    std::lock_guard<std::mutex> guard(ledgerLock());
    if (ledger().isDurable(status)) return 0;
    startedAt = ledger().changes;
  }
  syncs.fetch_add(1, std::memory_order_relaxed);
  if (syncfs(fd) != 0) return errno;
  std::lock_guard<std::mutex> guard(ledgerLock());
  ledger().syncCompleted(status.st_dev, startedAt);
  // A later flush of the unchanged file needs no sync of its own.
  ledger().recordSynced(status, startedAt);
  return 0;
}

unsigned long long SyncLedger::syncCount() { return syncs.load(std::memory_order_relaxed); }

}  // namespace win32posix
