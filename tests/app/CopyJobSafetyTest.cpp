// A move never loses a file: not through a destination that is the source
// under another name, not to a source that another program saved again while
// the job ran, and it leaves no temporary of its own behind. What became of
// each file is in the dialog's report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "resources/resource.h"
#include "tests/app/CopyJobFixture.h"

namespace {

using Files = std::map<std::string, std::string>;
namespace fs = std::filesystem;

class CopyJobSafetyTest : public CopyJobFixture {
 protected:
  // A link in the tree to a folder of the tree; false where links cannot be made.
  bool link(const std::string& at, const std::string& to) {
    std::error_code error;
    fs::create_directory_symlink(tree.native(to), tree.native(at), error);
    return !error;
  }
};

// Destination a link to the source: "sub\x.txt" flattens to "sub.x.txt",
// which is the top-level source file itself under the link's name. Compared
// by identity, that file is taken; the nested one goes to a numbered name.
TEST_F(CopyJobSafetyTest, ADestinationThatIsTheSourceUnderALinkOverwritesNoSource) {
  tree.writeFile("src/sub.x.txt", "top file");
  tree.writeFile("src/sub/x.txt", "nested file");
  if (!link("out", "src")) GTEST_SKIP() << "no symbolic links on this host";
  settle(tree.path("out"), ".", "*", true);

  runJob();

  EXPECT_EQ(filesUnder("src"), (Files{{"sub.x.txt", "top file"}, {"sub.x (2).txt", "nested file"}}));
  EXPECT_EQ(dialog.report.copied, 2u);
  EXPECT_TRUE(dialog.report.notCopied.empty());
}

// Another program saves the source after its copy was made and before the job
// deletes it (the bar message after each file is that moment): the new bytes
// stay where they are, the copy holds the old ones.
TEST_F(CopyJobSafetyTest, ASourceChangedAfterItsCopyIsKept) {
  tree.writeFile("src/a.txt", "first version");
  tree.writeFile("src/b.txt", "b");
  settle(tree.path("out"), ".", "*", true);
  const fs::path changed = tree.native("src/a.txt");
  afterFile(1, 2, [&] {
    std::ofstream(changed, std::ios::binary | std::ios::trunc) << "second version, saved meanwhile";
  });

  runJob();

  EXPECT_EQ(filesUnder("src"), (Files{{"a.txt", "second version, saved meanwhile"}}));
  EXPECT_EQ(filesUnder("out"), (Files{{"a.txt", "first version"}, {"b.txt", "b"}}));
  ASSERT_EQ(dialog.report.kept.size(), 1u);
  EXPECT_EQ(dialog.report.kept[0].path, source() + "\\a.txt");
  EXPECT_EQ(dialog.report.kept[0].why, JobReport::KeptBecause::changedDuringJob);
  EXPECT_EQ(dialog.report.deleted, 1u);
}

// Files whose flattened names clash lose their sources only once all of them
// were copied; when one of them could not be, the others stay too, so that a
// second run meets the same clash.
TEST_F(CopyJobSafetyTest, ASameNameFileThatFailedKeepsTheSourcesOfItsGroup) {
  tree.writeFile("src/c.y.txt", "top");
  tree.writeFile("src/other.txt", "other");
  tree.writeFile("src/c/y.txt", "nested");
  settle(tree.path("out"), ".", "*", true);
  // The nested file, last in the list, is gone when its turn comes.
  beforeFile(3, 3, [&] { fs::remove(tree.native("src/c/y.txt")); });

  runJob();

  EXPECT_EQ(filesUnder("src"), (Files{{"c.y.txt", "top"}}));
  EXPECT_EQ(filesUnder("out"), (Files{{"c.y.txt", "top"}, {"other.txt", "other"}}));
  ASSERT_EQ(dialog.report.notCopied.size(), 1u);
  EXPECT_EQ(dialog.report.notCopied[0].path, source() + "\\c\\y.txt");
  ASSERT_EQ(dialog.report.kept.size(), 1u);
  EXPECT_EQ(dialog.report.kept[0].why, JobReport::KeptBecause::sameNameFileStayed);
}

// A temporary of an earlier, killed job (of a process id that names no
// process) in a folder the job writes into is removed, beside the files or
// in that job's folder, and the folder with it; a user's file that merely
// looks alike is not.
TEST_F(CopyJobSafetyTest, TemporariesOfAnEarlierJobAreRemoved) {
  tree.writeFile("src/a.txt", "a");
  tree.writeFile("src/x/b.txt", "b");
  tree.writeFile("out/~kelvane-7ffffff0-0.tmp", "half a copy");
  tree.writeFile("out/x/~kelvane-7ffffff0-3.tmp", "another half");
  tree.writeFile("out/~kelvane-7ffffff0.tmp/~kelvane-7ffffff0-4.tmp", "a half in its job's folder");
  tree.writeFile("out/~kelvane notes.txt", "mine");
  settle(tree.path("out"), "/", "*", false);

  runJob();

  EXPECT_EQ(filesUnder("out"), (Files{{"a.txt", "a"}, {"x/b.txt", "b"}, {"~kelvane notes.txt", "mine"}}));
  EXPECT_EQ(tree.listFolder("out"), (std::vector<std::string>{"a.txt", "x", "~kelvane notes.txt"}));
}

// No temporary is left once the job is done, whether the copies were placed,
// numbered or refused; a refused copy of a read-only file included.
TEST_F(CopyJobSafetyTest, NoTemporaryIsLeftBehind) {
  tree.writeFile("src/a.b.txt", "top");
  tree.writeFile("src/a/b.txt", "nested");
  tree.writeFile("src/c.txt", "c");
  tree.setReadOnly("src/c.txt", true);
  tree.makeFolder("out/c.txt");
  settle(tree.path("out"), ".", "*", true);

  runJob();

  Files arrived = filesUnder("out");
  EXPECT_EQ(arrived, (Files{{"a.b.txt", "top"}, {"a.b (2).txt", "nested"}}));
  EXPECT_EQ(tree.listFolder("out"), (std::vector<std::string>{"a.b (2).txt", "a.b.txt", "c.txt"}));
  EXPECT_EQ(filesUnder("src"), (Files{{"c.txt", "c"}}));
  tree.setReadOnly("src/c.txt", false);
}

}  // namespace
