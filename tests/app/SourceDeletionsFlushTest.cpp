// When SourceDeletions wants its batch flushed: a batch that fills up mid-job
// says so once the file that filled it is done, and its flush deletes its
// sources; at the end, a batch that holds copies says so, and one without
// copies does not.
#include <gtest/gtest.h>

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
  // A source and its placed copy, both real; `size` counts towards the batch.
  ListedFile copiedFile(const std::string& name, ULONGLONG size) {
    tree.writeFile("src/" + name, name);
    tree.makeFolder("out");
    // A copy keeps its source's time of last write, as the job's copies do.
    EXPECT_NE(CopyFileA(name.c_str(), tree.path("out/" + name).c_str(), FALSE), 0);
    ListedFile file(name);
    file.fate = ListedFile::Fate::placed;
    file.flight = std::make_unique<ListedFile::Flight>();
    file.flight->target = tree.path("out/" + name);
    file.flight->placedAs = file.flight->target;
    SourceDeletions::stampSource(file);
    file.flight->size = size;
    return file;
  }

  TempTree tree;
  JobReport report;
  SourceDeletions deletions{report, {}};
};

TEST_F(SourceDeletionsFlushTest, AFullBatchFlushesMidJobAndTheRestAtTheEnd) {
  tree.makeFolder("src");
  CurrentFolder inside(tree.path("src"));

  ListedFile a = copiedFile("a.txt", 1);
  EXPECT_FALSE(deletions.flushDueAfter(a));
  // Its size fills the batch.
  ListedFile b = copiedFile("b.txt", SourceDeletions::batchBytes);
  EXPECT_TRUE(deletions.flushDueAfter(b));
  EXPECT_EQ(report.deleted, 0u);
  deletions.flush();
  EXPECT_EQ(report.deleted, 2u);
  EXPECT_FALSE(deletions.holdsCopies());

  ListedFile c = copiedFile("c.txt", 1);
  EXPECT_FALSE(deletions.flushDueAfter(c));
  EXPECT_TRUE(deletions.holdsCopies());
  deletions.finish();
  EXPECT_EQ(report.deleted, 3u);
  EXPECT_FALSE(tree.exists("src/c.txt"));
  EXPECT_EQ(report.kept.size(), 0u);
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
    for (std::size_t i = 0; i < count; ++i) {
      ListedFile file = copiedFile("f" + std::to_string(i) + ".txt", 1);
      deletions.flushDueAfter(file);
    }
#ifndef _WIN32
    const rlimit few{48, 48};
    if (setrlimit(RLIMIT_NOFILE, &few) != 0) return 90;
#endif
    deletions.finish();
    if (!report.kept.empty()) return 10 + static_cast<int>(report.kept.front().why);
    return report.deleted == count ? 0 : 1;
  });
  EXPECT_EQ(outcome, 0) << "1: not every source deleted; 10 + n: a source kept for reason n";
}

TEST_F(SourceDeletionsFlushTest, NothingCopiedTellsNothing) {
  ListedFile failed("a.txt");
  failed.fate = ListedFile::Fate::notCopied;
  failed.flight = std::make_unique<ListedFile::Flight>();

  EXPECT_FALSE(deletions.flushDueAfter(failed));
  EXPECT_FALSE(deletions.holdsCopies());
  deletions.finish();
  EXPECT_EQ(report.deleted, 0u);
}

}  // namespace
