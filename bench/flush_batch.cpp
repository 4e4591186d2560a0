// What FlushFileBuffers costs a move of many small files, done as the copy
// job does it: copy a batch with CopyFileA, flush each copy, delete the
// sources. The move runs twice on fresh files: once flushing with
// FlushFileBuffers (one syncfs covers a batch, the ledger of durable files
// answers the rest) and once with what a flush per file would take without
// it, fsync of the file and of its folder. Prints the time of each phase and
// how many syncfs calls FlushFileBuffers made.
//
//   build/native/bench/bench_flush_batch [files [batch]]
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/posix/kernel32/SyncLedger.h"
#include "platform/win32.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

bool flushed(const std::string& name) {
  HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool ok = FlushFileBuffers(file) != FALSE;
  CloseHandle(file);
  return ok;
}

// The file's data and inode, then its folder entry.
bool fsynced(const std::string& name) {
  int fd = open(name.c_str(), O_WRONLY | O_CLOEXEC);
  int folder = open(fs::path(name).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool ok = fd >= 0 && folder >= 0 && fsync(fd) == 0 && fsync(folder) == 0;
  if (fd >= 0) close(fd);
  if (folder >= 0) close(folder);
  return ok;
}

struct Totals {
  double copy = 0;
  double flush = 0;
  double remove = 0;
};

bool moveBatch(const fs::path& root, int first, int count, bool (*flush)(const std::string&), Totals& totals) {
  std::vector<std::string> sources;
  std::vector<std::string> targets;
  for (int i = first; i < first + count; ++i) {
    sources.push_back((root / "source" / ("f" + std::to_string(i) + ".txt")).string());
    targets.push_back((root / "target" / ("f" + std::to_string(i) + ".txt")).string());
  }
  Clock::time_point start = Clock::now();
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (!CopyFileA(sources[i].c_str(), targets[i].c_str(), TRUE)) return false;
  }
  totals.copy += secondsSince(start);
  start = Clock::now();
  for (const std::string& target : targets) {
    if (!flush(target)) return false;
  }
  totals.flush += secondsSince(start);
  start = Clock::now();
  for (const std::string& source : sources) {
    if (!DeleteFileA(source.c_str())) return false;
  }
  totals.remove += secondsSince(start);
  return true;
}


bool moveAll(const fs::path& root, int files, int batch, bool (*flush)(const std::string&), Totals& totals) {
  std::error_code ignored;
  fs::remove_all(root, ignored);
  fs::create_directories(root / "source");
  fs::create_directories(root / "target");
  for (int i = 0; i < files; ++i) std::ofstream(root / "source" / ("f" + std::to_string(i) + ".txt")) << "file " << i;
  sync();
  for (int first = 0; first < files; first += batch) {
    if (!moveBatch(root, first, std::min(batch, files - first), flush, totals)) return false;
  }
  return true;
}

void report(const char* how, const Totals& totals) {
  std::printf("%-28s copy %7.3f s   flush %7.3f s   delete %7.3f s\n", how, totals.copy, totals.flush, totals.remove);
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int batch = argc > 2 ? std::atoi(argv[2]) : 500;
  const fs::path root = fs::temp_directory_path() / ("kelvane-flush-" + std::to_string(getpid()));
  Totals ledger;
  Totals perFile;
  const unsigned long long syncsBefore = win32posix::SyncLedger::syncCount();
  bool ok = moveAll(root, files, batch, flushed, ledger);
  const unsigned long long syncs = win32posix::SyncLedger::syncCount() - syncsBefore;
  ok = ok && moveAll(root, files, batch, fsynced, perFile);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  if (!ok) {
    std::fprintf(stderr, "the move failed: error %u\n", static_cast<unsigned>(GetLastError()));
    return 1;
  }
  std::printf("%d files in batches of %d\n", files, batch);
  report("FlushFileBuffers", ledger);
  std::printf("  (%llu syncfs)\n", syncs);
  report("fsync of file and folder", perFile);
  return 0;
}
