// What SourceDeletions tells the job of its flushes: a batch that fills up
// mid-job says when its flush starts and ends; the last one, at finish, only
// that it starts; a flush without copies says nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SourceDeletions.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/TempTree.h"

namespace {

using Told = std::vector<bool>;

class SourceDeletionsFlushTest : public ::testing::Test {
 protected:
  // A source and its placed copy, both real; `size` counts towards the batch.
  SourceDeletions::Copied copiedFile(const std::string& name, ULONGLONG size) {
    tree.writeFile("src/" + name, name);
    tree.writeFile("out/" + name, name);
    SourceDeletions::Copied file{name, name, tree.path("out/" + name), FileStamp(), false, size, {}, false};
    file.stamped = readFileStamp(name, file.before);
    FileStamp placed;
    file.placedKnown = readFileStamp(file.target, placed);
    file.placed = placed.identity;
    return file;
  }

  TempTree tree;
  JobReport report;
  SourceDeletions deletions{report};
  Told told;
};

TEST_F(SourceDeletionsFlushTest, AFullBatchFlushesMidJobAndTheRestAtTheEnd) {
  tree.makeFolder("src");
  CurrentFolder inside(tree.path("src"));
  deletions.onFlush = [this](bool flushing) { told.push_back(flushing); };

  deletions.copied(0, copiedFile("a.txt", 1));
  EXPECT_EQ(told, Told{});
  // Its size fills the batch.
  deletions.copied(1, copiedFile("b.txt", SourceDeletions::batchBytes));
  EXPECT_EQ(told, (Told{true, false}));
  EXPECT_EQ(report.deleted, 2u);

  deletions.copied(2, copiedFile("c.txt", 1));
  deletions.finish();
  EXPECT_EQ(told, (Told{true, false, true}));
  EXPECT_EQ(report.deleted, 3u);
  EXPECT_FALSE(tree.exists("src/c.txt"));
}

TEST_F(SourceDeletionsFlushTest, NothingCopiedTellsNothing) {
  deletions.onFlush = [this](bool flushing) { told.push_back(flushing); };

  deletions.notCopied(0);
  deletions.finish();

  EXPECT_EQ(told, Told{});
}

}  // namespace
