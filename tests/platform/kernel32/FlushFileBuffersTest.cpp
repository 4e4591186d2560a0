// FlushFileBuffers: which handles it flushes, and (on the POSIX build, where
// the layer counts its syncs) that a file already on disk costs no new sync.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/TempTree.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/kernel32/SyncLedger.h"
#endif

namespace fs = std::filesystem;

namespace {

const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE open(const std::string& name, DWORD access) {
  return CreateFileA(name.c_str(), access, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool flush(const std::string& name, DWORD& error) {
  HANDLE file = open(name, GENERIC_WRITE);
  if (file == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return false;
  }
  SetLastError(ERROR_SUCCESS);
  const bool flushed = FlushFileBuffers(file) != FALSE;
  error = GetLastError();
  CloseHandle(file);
  return flushed;
}

TEST(FlushFileBuffers, FlushesAFileOpenedForWriting) {
  TempTree tree;
  tree.writeFile("source.txt", "s");
  ASSERT_TRUE(CopyFileA(tree.path("source.txt").c_str(), tree.path("copy.txt").c_str(), FALSE));
  DWORD error = ERROR_SUCCESS;
  EXPECT_TRUE(flush(tree.path("copy.txt"), error)) << error;
  EXPECT_TRUE(flush(tree.path("source.txt"), error)) << error;
  EXPECT_TRUE(flush(tree.path("copy.txt"), error)) << error;
  EXPECT_EQ(tree.readFile("copy.txt"), "s");
}

// The copy job copies and flushes on its own thread while others may too.
TEST(FlushFileBuffers, CopiesAndFlushesOnSeveralThreadsAtOnce) {
  TempTree tree;
  tree.writeFile("source.txt", "s");
  const std::string source = tree.path("source.txt");
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        const std::string copy = tree.path("copy-" + std::to_string(t) + "-" + std::to_string(i) + ".txt");
        DWORD error = ERROR_SUCCESS;
        if (!CopyFileA(source.c_str(), copy.c_str(), TRUE) || !flush(copy, error)) ++failures;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(tree.listFolder("").size(), 81u);
}

// Wine, as Windows: flushing needs write access to the handle.
TEST(FlushFileBuffers, RefusesAHandleWithoutWriteAccess) {
  TempTree tree;
  tree.writeFile("file.txt", "f");
  tree.makeFolder("folder");
  for (const char* name : {"file.txt", "folder"}) {
    for (DWORD access : {static_cast<DWORD>(0), static_cast<DWORD>(FILE_READ_ATTRIBUTES), static_cast<DWORD>(GENERIC_READ)}) {
      HANDLE file = open(tree.path(name), access);
      ASSERT_NE(file, INVALID_HANDLE_VALUE) << name << " " << access;
      SetLastError(ERROR_SUCCESS);
      EXPECT_FALSE(FlushFileBuffers(file)) << name << " " << access;
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << name << " " << access;
      CloseHandle(file);
    }
  }
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(FlushFileBuffers(INVALID_HANDLE_VALUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

#ifndef _WIN32

unsigned long long syncs() { return win32posix::SyncLedger::syncCount(); }

// Until the file's ctime moves on from what it is now. Coarse clocks may take
// a moment; the loop ends as soon as the kernel shows a change.
void changeMetadata(const fs::path& file) {
  struct stat before;
  struct stat after;
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    fs::permissions(file, fs::perms::others_read, fs::perm_options::add);
    fs::permissions(file, fs::perms::others_read, fs::perm_options::remove);
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    if (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec) return;
    usleep(1000);
  }
  FAIL() << "the ctime of " << file << " did not change";
}

// As a move of many files runs: copy a batch, flush each copy. The first flush
// syncs the file system; the others find their files already on disk.
TEST(FlushLedger, SyncsABatchOfCopiesOnce) {
  TempTree tree;
  tree.writeFile("source.txt", "s");
  for (int i = 0; i < 5; ++i) {
    const std::string copy = tree.path("copy" + std::to_string(i) + ".txt");
    ASSERT_TRUE(CopyFileA(tree.path("source.txt").c_str(), copy.c_str(), FALSE));
  }
  DWORD error = ERROR_SUCCESS;
  const unsigned long long before = syncs();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(flush(tree.path("copy" + std::to_string(i) + ".txt"), error)) << error;
  EXPECT_EQ(syncs() - before, 1u);
}

// A file that changed after the sync, or that someone else wrote, syncs again;
// once synced, it is cheap too.
TEST(FlushLedger, SyncsAgainAfterAChange) {
  TempTree tree;
  tree.writeFile("source.txt", "s");
  ASSERT_TRUE(CopyFileA(tree.path("source.txt").c_str(), tree.path("copy.txt").c_str(), FALSE));
  DWORD error = ERROR_SUCCESS;
  ASSERT_TRUE(flush(tree.path("copy.txt"), error)) << error;
  unsigned long long before = syncs();
  ASSERT_TRUE(flush(tree.path("copy.txt"), error)) << error;
  EXPECT_EQ(syncs(), before);

  changeMetadata(tree.native("copy.txt"));
  before = syncs();
  ASSERT_TRUE(flush(tree.path("copy.txt"), error)) << error;
  EXPECT_EQ(syncs() - before, 1u);

  tree.writeFile("foreign.txt", "written by someone else");
  before = syncs();
  ASSERT_TRUE(flush(tree.path("foreign.txt"), error)) << error;
  ASSERT_TRUE(flush(tree.path("foreign.txt"), error)) << error;
  EXPECT_EQ(syncs() - before, 1u);
}

// A copy made after the last sync began is not covered by it.
TEST(FlushLedger, ACopyAfterTheSyncNeedsItsOwn) {
  TempTree tree;
  tree.writeFile("source.txt", "s");
  ASSERT_TRUE(CopyFileA(tree.path("source.txt").c_str(), tree.path("first.txt").c_str(), FALSE));
  DWORD error = ERROR_SUCCESS;
  ASSERT_TRUE(flush(tree.path("first.txt"), error)) << error;
  ASSERT_TRUE(CopyFileA(tree.path("source.txt").c_str(), tree.path("second.txt").c_str(), FALSE));
  ASSERT_TRUE(MoveFileExA(tree.path("first.txt").c_str(), tree.path("moved.txt").c_str(), 0));
  const unsigned long long before = syncs();
  ASSERT_TRUE(flush(tree.path("second.txt"), error)) << error;
  ASSERT_TRUE(flush(tree.path("moved.txt"), error)) << error;
  EXPECT_EQ(syncs() - before, 1u);
}

// The ledger keeps the newest 65536 files; one pushed out by newer ones costs
// a real sync again, and is never taken for durable when it is not known.
TEST(FlushLedger, ForgetsTheOldestFilesBeyondItsBound) {
  TempTree tree;
  tree.writeFile("source.txt", "s");
  ASSERT_TRUE(CopyFileA(tree.path("source.txt").c_str(), tree.path("copy.txt").c_str(), FALSE));
  DWORD error = ERROR_SUCCESS;
  ASSERT_TRUE(flush(tree.path("copy.txt"), error)) << error;
  struct stat other {};
  other.st_dev = static_cast<dev_t>(-1);  // no real device: these records only take room
  for (ino_t inode = 1; inode <= 65536; ++inode) {
    other.st_ino = inode;
    win32posix::SyncLedger::recordChange(other);
  }
  const unsigned long long before = syncs();
  ASSERT_TRUE(flush(tree.path("copy.txt"), error)) << error;
  EXPECT_EQ(syncs() - before, 1u);
}

#endif

}  // namespace
