#include "platform/posix/kernel32/SyncLedger.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <memory>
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

bool sameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Every copy notes its file here, and most copies are never flushed (a plain
// copy flushes nothing), so a note is one store into a ring of the newest
// files, and only a flush, when it comes, brings the index by file up to
// date with the notes made since the last one.
class Ledger {
 public:
  void record(const struct stat& status, std::uint64_t generation) {
    // Left unwritten, so that only the notes made take memory.
    if (!ring) ring.reset(new Entry[ledgerLimit]);
    ring[written % ledgerLimit] = Entry{FileKey{status.st_dev, status.st_ino}, generation, status.st_ctim};
    ++written;
  }

  // After a sync that began at `startedAt`: the state seen before it began is
  // on disk, unless a change recorded while it ran is newer than that state.
  void recordSynced(const struct stat& status, std::uint64_t startedAt) {
    const Entry* found = find(FileKey{status.st_dev, status.st_ino});
    if (found == nullptr || found->generation <= startedAt) record(status, startedAt);
  }

  bool isDurable(const struct stat& status) {
    const Entry* found = find(FileKey{status.st_dev, status.st_ino});
    if (found == nullptr || !sameTime(found->ctime, status.st_ctim)) return false;
    auto synced = syncedFrom.find(status.st_dev);
    return synced != syncedFrom.end() && synced->second >= found->generation;
  }

  void syncCompleted(dev_t device, std::uint64_t startedAt) {
    std::uint64_t& latest = syncedFrom[device];
    latest = std::max(latest, startedAt);
  }

  std::uint64_t changes = 0;  // the generation: how many changes were recorded

 private:
  struct Entry {
    FileKey key;
    std::uint64_t generation;
    struct timespec ctime;
  };

  // The file's newest note still in the ring, or null.
  const Entry* find(const FileKey& key) {
    catchUp();
    auto found = index.find(key);
    if (found == index.end() || isOverwritten(found->second)) return nullptr;
    return &ring[found->second % ledgerLimit];
  }

  bool isOverwritten(std::uint64_t note) const { return written - note > ledgerLimit; }

  void catchUp() {
    if (written - indexed > ledgerLimit) indexed = written - ledgerLimit;
    for (; indexed < written; ++indexed) index[ring[indexed % ledgerLimit].key] = indexed;
    // Files whose notes the ring has lost since are dropped now and then, all at once.
    if (index.size() <= 2 * ledgerLimit) return;
    for (auto it = index.begin(); it != index.end();) {
      it = isOverwritten(it->second) ? index.erase(it) : std::next(it);
    }
  }

  std::unique_ptr<Entry[]> ring;
  std::uint64_t written = 0;  // notes ever made; the next goes to ring[written % ledgerLimit]
  std::uint64_t indexed = 0;  // notes ever taken into the index
  // Per file: the number of its newest note.
  std::unordered_map<FileKey, std::uint64_t, FileKeyHash> index;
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
  std::lock_guard<std::mutex> guard(ledgerLock());  // seldom
  Ledger& l = ledger();
  l.record(status, ++l.changes);
}

int SyncLedger::flush(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0) return errno;
  std::uint64_t startedAt = 0;
  {
    std::lock_guard<std::mutex> guard(ledgerLock());  // seldom
    if (ledger().isDurable(status)) return 0;
    startedAt = ledger().changes;
  }
  syncs.fetch_add(1, std::memory_order_relaxed);
  if (syncfs(fd) != 0) return errno;
  std::lock_guard<std::mutex> guard(ledgerLock());  // seldom
  ledger().syncCompleted(status.st_dev, startedAt);
  // A later flush of the unchanged file needs no sync of its own.
  ledger().recordSynced(status, startedAt);
  return 0;
}

unsigned long long SyncLedger::syncCount() { return syncs.load(std::memory_order_relaxed); }

}  // namespace win32posix
