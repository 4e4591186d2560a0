// When SourceDeletions wants its batch flushed: a batch that fills up mid-job
// says so once the file that filled it is done, and its flush deletes its
// sources; at the end, a batch that holds copies says so, and one without
// copies does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/SourceDeletions.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/TempTree.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

class SourceDeletionsFlushTest : public ::testing::Test {
 protected:
  // The deletions hold the files by address, as they hold the job's list.
  void SetUp() override { files.reserve(200); }

  // A source in the current folder and its placed copy, both real. A `size`
  // beyond the name's own bytes makes the source that long, with nothing
  // written into it, so that it fills the batch's bytes without writing them.
  ListedFile& copiedFile(const std::string& name, ULONGLONG size = 0) {
    tree.writeFile("src/" + name, name);
    if (size > name.size()) std::filesystem::resize_file(name, size);
    tree.makeFolder("out");
    // A copy keeps its source's time of last write, as the job's copies do.
    EXPECT_NE(CopyFileA(name.c_str(), tree.path("out/" + name).c_str(), FALSE), 0);
    ListedFile& file = files.emplace_back(name);
    file.fate = ListedFile::Fate::placed;
    file.flight = std::make_unique<ListedFile::Flight>();
    file.flight->target = tree.path("out/" + name);
    file.flight->placedAs = file.flight->target;
    SourceDeletions::stampSource(file);
    return file;
  }

  std::size_t withSource(ListedFile::Source source) const {
    std::size_t count = 0;
    for (const ListedFile& file : files) count += file.source == source;
    return count;
  }
  std::size_t deleted() const { return withSource(ListedFile::Source::deleted); }
  // The first reason a source stayed, as its number; 0 when none did.
  int firstKept() const {
    for (const ListedFile& file : files) {
      if (file.source > ListedFile::Source::deleted) return static_cast<int>(file.source);
    }
    return 0;
  }

  TempTree tree;
  ListedFiles files;
  SourceDeletions deletions{{}};
};

TEST_F(SourceDeletionsFlushTest, AFullBatchFlushesMidJobAndTheRestAtTheEnd) {
  tree.makeFolder("src");
  CurrentFolder inside(tree.path("src"));

  EXPECT_FALSE(deletions.flushDueAfter(copiedFile("a.txt")));
  // Its size fills the batch.
  EXPECT_TRUE(deletions.flushDueAfter(copiedFile("b.txt", SourceDeletions::batchBytes)));
  EXPECT_EQ(deleted(), 0u);
  deletions.flush();
  EXPECT_EQ(deleted(), 2u);
  EXPECT_FALSE(deletions.holdsCopies());

  EXPECT_FALSE(deletions.flushDueAfter(copiedFile("c.txt")));
  EXPECT_TRUE(deletions.holdsCopies());
  deletions.finish();
  EXPECT_EQ(deleted(), 3u);
  EXPECT_FALSE(tree.exists("src/c.txt"));
  EXPECT_EQ(firstKept(), 0);
  // A source that went has nothing left in flight.
  for (const ListedFile& file : files) EXPECT_EQ(file.flight, nullptr) << file.relative;
}

// A process that may open fewer files than a slice of the flush holds (here
// 48 descriptors against 120 copies) still flushes every copy and deletes
// every source: nothing is kept for want of a descriptor.
TEST_F(SourceDeletionsFlushTest, AFlushWithFewDescriptorsMovesEveryFile) {
  if (!PosixOnly::available()) GTEST_SKIP() << "a descriptor limit is staged on POSIX only";
  tree.makeFolder("src");
  const int outcome = PosixOnly::runInChild([this] {
    CurrentFolder inside(tree.path("src"));
    const std::size_t count = 120;
    for (std::size_t i = 0; i < count; ++i) deletions.flushDueAfter(copiedFile("f" + std::to_string(i) + ".txt"));
#ifndef _WIN32
    const rlimit few{48, 48};
    if (setrlimit(RLIMIT_NOFILE, &few) != 0) return 90;
#endif
    deletions.finish();
    if (firstKept() != 0) return 10 + firstKept();
    return deleted() == count ? 0 : 1;
  });
  EXPECT_EQ(outcome, 0) << "1: not every source deleted; 10 + n: a source kept for reason n";
}

TEST_F(SourceDeletionsFlushTest, NothingCopiedTellsNothing) {
  ListedFile& failed = files.emplace_back("a.txt");
  failed.fate = ListedFile::Fate::notCopied;
  failed.flight = std::make_unique<ListedFile::Flight>();

  EXPECT_FALSE(deletions.flushDueAfter(failed));
  EXPECT_FALSE(deletions.holdsCopies());
  deletions.finish();
  EXPECT_EQ(deleted(), 0u);
  EXPECT_EQ(failed.source, ListedFile::Source::waiting);
}

}  // namespace
