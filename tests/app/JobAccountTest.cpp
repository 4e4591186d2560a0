// The account read off a job's list: each record's fates land in the one
// section they mean, with the record's error, the numbered name its flight
// kept and the lister's side lists, in the order of the list.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/JobAccount.h"
#include "app/NotCopiedReason.h"
#include "app/TargetPathCheck.h"

namespace {

using Fate = ListedFile::Fate;
using Source = ListedFile::Source;

// One record as the lister and the job would leave it. Both tests index into the account by
// position, so adding, removing or reordering rows means recounting the expected totals and
// indexes.
struct Row {
  const char* path;
  Fate fate;
  Source source;
  // For b.txt this is why the copy failed, for e.txt why its copy did not reach the disk. It stays
  // 0 for f.txt, whose reason the account has to take from the fate.
  DWORD error;
  const char* numbered;  // where its copy went, for a numbered one
};

// A move that met a bit of everything, and a file it never reached.
const Row rows[] = {
    {"a.txt", Fate::placed, Source::deleted, 0, nullptr},
    {"b.txt", Fate::notCopied, Source::waiting, ERROR_ACCESS_DENIED, nullptr},
    {"c\\d.txt", Fate::placedNumbered, Source::deleted, 0, "D:\\out\\c.d (2).txt"},
    {"e.txt", Fate::placed, Source::copyNotFlushed, ERROR_DISK_FULL, nullptr},
    {"f.txt", Fate::outside, Source::waiting, 0, nullptr},
    {"g.txt", Fate::inPlace, Source::ownTarget, 0, nullptr},
    {"h.txt", Fate::placedNumbered, Source::sameNameFileStayed, 0, "D:\\out\\h (3).txt"},
    {"i.txt", Fate::waiting, Source::waiting, 0, nullptr},
};

FileLister listerOf() {
  FileLister lister;
  for (const Row& row : rows) {
    ListedFile& file = lister.files.emplace_back(row.path);
    file.fate = row.fate;
    file.source = row.source;
    file.error = row.error;
    // Only c\d.txt and h.txt get a flight here, so the account must also read records that were
    // given none.
    if (row.numbered != nullptr) {
      file.flight = std::make_unique<ListedFile::Flight>();
      file.flight->placedAs = row.numbered;
    }
  }
  // The side lists hold names relative to the source folder, like the rows, and the account puts
  // the folder in front of them.
  lister.notFiles = {"pipe"};
  lister.skipped = {{"locked\\", ERROR_ACCESS_DENIED}};
  lister.linksNotFollowed = {"link"};
  lister.leftOut = {"a?b.txt"};
  return lister;
}

// The source folder ends in a backslash, so joining it to b.txt gives C:\src\b.txt. The stray
// temporary is already a full path and must come through without a prefix.
JobEnd moveEnd() {
  JobEnd end;
  end.mask = "*";
  end.sourceFolder = "C:\\src\\";
  end.destinationFolder = "D:\\out\\";
  end.deleteSources = true;
  end.cancelled = true;
  end.strayTemporaries = {"D:\\out\\.~copy-1-1"};
  return end;
}

TEST(JobAccount, EachFateLandsInItsSectionInTheOrderOfTheList) {
  const JobReport account = accountOf(listerOf(), moveEnd());

  // Eight rows plus the pipe make 9. The skipped folder, the link and the left-out name are not
  // counted.
  EXPECT_EQ(account.listed, 9u);
  // Placed, numbered and in place count as copied; the unreached file does not.
  EXPECT_EQ(account.copied, 5u);
  // Only a.txt and c\d.txt have a deleted source; the other three copied files turn up under kept.
  EXPECT_EQ(account.deleted, 2u);
  // The pipe comes ahead of the failed rows although it is in a side list. The unreached i.txt is
  // no failure and appears in no section.
  ASSERT_EQ(account.notCopied.size(), 3u);
  EXPECT_EQ(account.notCopied[0].path, "C:\\src\\pipe");
  EXPECT_EQ(account.notCopied[0].error, ERROR_SOURCE_NOT_A_FILE);
  EXPECT_EQ(account.notCopied[1].path, "C:\\src\\b.txt");
  EXPECT_EQ(account.notCopied[1].error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(account.notCopied[2].path, "C:\\src\\f.txt");
  EXPECT_EQ(account.notCopied[2].error, ERROR_TARGET_OUTSIDE_DESTINATION);
  ASSERT_EQ(account.renamed.size(), 2u);
  EXPECT_EQ(account.renamed[0].path, "C:\\src\\c\\d.txt");
  EXPECT_EQ(account.renamed[0].target, "D:\\out\\c.d (2).txt");
  EXPECT_EQ(account.renamed[1].target, "D:\\out\\h (3).txt");
  // A file can stand in two sections: h.txt is both renamed and kept.
  ASSERT_EQ(account.kept.size(), 3u);
  EXPECT_EQ(account.kept[0].path, "C:\\src\\e.txt");
  EXPECT_EQ(account.kept[0].why, JobReport::KeptBecause::copyNotFlushed);
  EXPECT_EQ(account.kept[0].error, static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(account.kept[1].why, JobReport::KeptBecause::ownTarget);
  EXPECT_EQ(account.kept[2].path, "C:\\src\\h.txt");
  EXPECT_EQ(account.kept[2].why, JobReport::KeptBecause::sameNameFileStayed);
}

TEST(JobAccount, TheListersSideListsAndTheJobsEndComeAsTheyWere) {
  const JobReport account = accountOf(listerOf(), moveEnd());

  EXPECT_EQ(account.mask, "*");
  EXPECT_EQ(account.sourceFolder, "C:\\src\\");
  EXPECT_EQ(account.destinationFolder, "D:\\out\\");
  EXPECT_TRUE(account.deleteSources);
  EXPECT_TRUE(account.cancelled);
  // moveEnd leaves this flag unset, so the account must not infer it from the cancel.
  EXPECT_FALSE(account.finishedAnyway);
  ASSERT_EQ(account.skippedFolders.size(), 1u);
  // The folder keeps its trailing backslash when the prefix is added.
  EXPECT_EQ(account.skippedFolders[0].path, "C:\\src\\locked\\");
  EXPECT_EQ(account.linksNotFollowed, std::vector<std::string>{"C:\\src\\link"});
  EXPECT_EQ(account.leftOut, std::vector<std::string>{"C:\\src\\a?b.txt"});
  EXPECT_EQ(account.strayTemporaries, std::vector<std::string>{"D:\\out\\.~copy-1-1"});
}

}  // namespace
