// What the job does when other hands were or are in its folders: the user
// runs a move again that did not finish, another program replaces or removes
// a copy before the job has flushed it, the destination is swapped for a
// link to the source while the job runs. No original is lost, none is
// copied twice, and the report says what stayed and why.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "resources/resource.h"
#include "tests/app/CopyJobFixture.h"

namespace {

using Files = std::map<std::string, std::string>;
namespace fs = std::filesystem;

class CopyJobOtherHandsTest : public CopyJobFixture {};

// Run 1 cannot copy "c/b (2).txt" (it is away while the job runs); the
// numbered copy of "c/b.txt" must not take that file's plain target, or run 2
// would overwrite the only copy of "c/b.txt" with it.
TEST_F(CopyJobOtherHandsTest, ANumberedNameLeavesAnotherListedFilesNameFree) {
  tree.writeFile("src/c.b.txt", "top");
  tree.writeFile("src/c/b.txt", "nested");
  tree.writeFile("src/c/b (2).txt", "second nested");
  settle(tree.path("out"), ".", "*", true);
  const fs::path away = tree.native("src/c/b (2).txt");
  const fs::path aside = tree.native("aside.txt");
  // Listed second ("b (2).txt" sorts before "b.txt"), away once planned.
  beforeFile(2, 3, [&] { fs::rename(away, aside); });
  runJob();
  EXPECT_EQ(filesUnder("out"), (Files{{"c.b.txt", "top"}, {"c.b (3).txt", "nested"}}));
  ASSERT_EQ(dialog.report.notCopied.size(), 1u);

  fs::rename(aside, away);
  runJobAgain();

  EXPECT_EQ(filesUnder("src"), Files{});
  EXPECT_EQ(filesUnder("out"),
            (Files{{"c.b.txt", "top"}, {"c.b (3).txt", "nested"}, {"c.b (2).txt", "second nested"}}));
}

// A run that did not finish (killed, cancelled) left "c.y (2).txt" for
// "c/y.txt"; the next run takes that copy as the file's own instead of
// writing the same bytes to "c.y (3).txt". A look-alike with other bytes is
// no such copy.
struct EarlierCopyCase {
  const char* name;
  bool deleteSources;
  bool sameBytes;
};

class ARunAgain : public CopyJobFixture, public ::testing::WithParamInterface<EarlierCopyCase> {};

TEST_P(ARunAgain, TakesItsEarlierNumberedCopy) {
  const EarlierCopyCase& c = GetParam();
  tree.writeFile("src/c.y.txt", "top");
  tree.writeFile("src/c/y.txt", "nested");
  tree.writeFile("out/c.y.txt", "top");
  tree.writeFile("out/c.y (2).txt", c.sameBytes ? "nested" : "NESTED");
  // A copy keeps its source's time; whole seconds, which every library here can set.
  const auto time = std::chrono::time_point_cast<std::chrono::seconds>(fs::last_write_time(tree.native("src/c/y.txt")));
  fs::last_write_time(tree.native("src/c/y.txt"), time);
  fs::last_write_time(tree.native("out/c.y (2).txt"), time);
  settle(tree.path("out"), ".", "*", c.deleteSources);

  runJob();

  Files expected{{"c.y.txt", "top"}, {"c.y (2).txt", c.sameBytes ? "nested" : "NESTED"}};
  if (!c.sameBytes) expected["c.y (3).txt"] = "nested";
  EXPECT_EQ(filesUnder("out"), expected);
  EXPECT_EQ(filesUnder("src").empty(), c.deleteSources);
  EXPECT_EQ(dialog.report.copied, 2u);
  ASSERT_EQ(dialog.report.renamed.size(), 1u);
  EXPECT_EQ(dialog.report.renamed[0].target, tree.path(c.sameBytes ? "out\\c.y (2).txt" : "out\\c.y (3).txt"));
}

INSTANTIATE_TEST_SUITE_P(Rows, ARunAgain,
                         ::testing::Values(EarlierCopyCase{"copy", false, true}, EarlierCopyCase{"move", true, true},
                                           EarlierCopyCase{"lookAlike", true, false}),
                         [](const ::testing::TestParamInfo<EarlierCopyCase>& row) { return row.param.name; });

// A copy that another program replaces or removes after it was placed and
// before the job flushed it: the name does not reach the copy, so its
// source stays, and the report says why.
class ACopyBeforeItsFlush : public CopyJobFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ACopyBeforeItsFlush, ReplacedOrRemovedKeepsItsSource) {
  const bool replace = GetParam();
  tree.writeFile("src/a.txt", "a");
  tree.writeFile("src/b.txt", "b");
  tree.writeFile("other.txt", "another program's file");
  settle(tree.path("out"), ".", "*", true);
  const fs::path copy = tree.native("out/a.txt");
  const fs::path other = tree.native("other.txt");
  beforeFlush(2, [&] {
    if (replace) fs::rename(other, copy);
    else fs::remove(copy);
  });

  runJob();

  EXPECT_EQ(filesUnder("src"), (Files{{"a.txt", "a"}}));
  ASSERT_EQ(dialog.report.kept.size(), 1u);
  EXPECT_EQ(dialog.report.kept[0].path, source() + "\\a.txt");
  EXPECT_EQ(dialog.report.kept[0].why, JobReport::KeptBecause::copyReplaced);
  EXPECT_EQ(dialog.report.deleted, 1u);
}

INSTANTIATE_TEST_SUITE_P(Rows, ACopyBeforeItsFlush, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& row) {
                           return std::string(row.param ? "replaced" : "removed");
                         });

// The destination was empty when the job began, and is swapped for a link to
// the source once the first file is copied: the next file's flattened name is
// then a source's own name, which the job must find taken although it judged
// the destination empty.
class ADestinationSwappedForALinkToTheSource : public CopyJobFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ADestinationSwappedForALinkToTheSource, OverwritesNoSource) {
  tree.writeFile("src/a.b.txt", "top");
  tree.writeFile("src/a/b.txt", "nested");
  tree.makeFolder("out");
  settle(tree.path("out"), ".", "*", GetParam());
  std::error_code linked;
  beforeFile(2, 2, [&] {
    fs::rename(tree.native("out"), tree.native("moved"));
    fs::create_directory_symlink(tree.native("src"), tree.native("out"), linked);
  });

  runJob();

  if (linked) GTEST_SKIP() << "no symbolic links on this host";
  const Files inSource = filesUnder("src");
  ASSERT_EQ(inSource.count("a.b.txt"), 1u);
  EXPECT_EQ(inSource.at("a.b.txt"), "top");
  EXPECT_EQ(filesUnder("moved"), (Files{{"a.b.txt", "top"}}));
  ASSERT_EQ(inSource.count("a.b (2).txt"), 1u);
  EXPECT_EQ(inSource.at("a.b (2).txt"), "nested");
}

INSTANTIATE_TEST_SUITE_P(Rows, ADestinationSwappedForALinkToTheSource, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                           return std::string(row.param ? "move" : "copy");
                         });

}  // namespace
