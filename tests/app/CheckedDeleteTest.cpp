#include "app/CheckedDelete.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/CurrentFolder.h"
#include "tests/support/DeepTree.h"
#include "tests/support/FileLink.h"
#include "tests/support/TempTree.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/Wine.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

const char* verdictName(CheckedDelete verdict) {
  switch (verdict) {
    case CheckedDelete::deleted:
      return "deleted";
    case CheckedDelete::changed:
      return "changed";
    case CheckedDelete::failed:
      return "failed";
  }
  return "?";
}

// What happens to src\file.txt between its stamp and its deletion.
struct Case {
  const char* what;
  std::function<void(const TempTree&)> meanwhile;
  CheckedDelete verdict;
  Names left;            // in src afterwards
  const char* contents;  // of src\file.txt, when it is left
  bool readOnlyFromStart = false;  // read-only already when it was stamped
};

class CheckedDeleteTest : public ::testing::TestWithParam<Case> {};

TEST_P(CheckedDeleteTest, DeletesOnlyTheFileThatWasStamped) {
  const Case& c = GetParam();
  TempTree tree;
  tree.writeFile("src/file.txt", "copied bytes");
  tree.writeFile("src/other.txt", "stays");
  // A time in whole seconds, which every way of setting one keeps exactly.
  const fs::path file = tree.native("src/file.txt");
  fs::last_write_time(file, std::chrono::floor<std::chrono::seconds>(fs::last_write_time(file)));
  if (c.readOnlyFromStart) tree.setReadOnly("src/file.txt", true);
  const std::string source = tree.path("src\\file.txt");
  FileStamp before;
  ASSERT_TRUE(readFileStamp(source, before)) << GetLastError();
  c.meanwhile(tree);

  DWORD error = 0;
  const CheckedDelete verdict = deleteIfUnchanged(source, before, error);

  EXPECT_EQ(verdictName(verdict), verdictName(c.verdict)) << c.what << ", error " << error;
  EXPECT_EQ(error, 0u) << c.what;
  EXPECT_EQ(tree.listFolder("src"), c.left) << c.what;
  if (c.contents != nullptr) {
    EXPECT_EQ(tree.readFile("src/file.txt"), c.contents) << c.what;
  }
}

void nothing(const TempTree&) {}

void rewriteLonger(const TempTree& tree) { tree.writeFile("src/file.txt", "copied bytes, and more"); }

void touchLater(const TempTree& tree) {
  const fs::path file = tree.native("src/file.txt");
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::hours(1));
}

// The same bytes' count written over it in place, its time of last write put
// back as it was: only the change time tells.
void rewriteSameSizeTimeBack(const TempTree& tree) {
  const fs::path file = tree.native("src/file.txt");
  const auto time = fs::last_write_time(file);
  tree.writeFile("src/file.txt", "COPIED BYTES");
  fs::last_write_time(file, time);
}

// Another file of the same size and time takes the name: only the identity tells.
void replaceBySameSizeAndTime(const TempTree& tree) {
  tree.writeFile("src/newcomer.txt", "NEW   bytes!");
  const fs::path file = tree.native("src/file.txt");
  const fs::path newcomer = tree.native("src/newcomer.txt");
  fs::last_write_time(newcomer, fs::last_write_time(file));
  FileStamp old;
  FileStamp replacing;
  ASSERT_TRUE(readFileStamp(tree.path("src\\file.txt"), old));
  ASSERT_TRUE(readFileStamp(tree.path("src\\newcomer.txt"), replacing));
  replacing.identity = old.identity;
  replacing.changed = old.changed;
  ASSERT_TRUE(replacing.unchangedSince(old)) << "the newcomer differs in more than its identity";
  fs::rename(newcomer, file);
}

void makeReadOnly(const TempTree& tree) { tree.setReadOnly("src/file.txt", true); }

void remove(const TempTree& tree) { fs::remove(tree.native("src/file.txt")); }

void replaceByFolder(const TempTree& tree) {
  fs::remove(tree.native("src/file.txt"));
  tree.makeFolder("src/file.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckedDeleteTest,
    ::testing::Values(
        Case{"unchanged", nothing, CheckedDelete::deleted, Names{"other.txt"}, nullptr},
        Case{"written again, longer", rewriteLonger, CheckedDelete::changed, Names{"file.txt", "other.txt"},
             "copied bytes, and more"},
        Case{"rewritten, same size, time set back", rewriteSameSizeTimeBack, CheckedDelete::changed,
             Names{"file.txt", "other.txt"}, "COPIED BYTES"},
        Case{"touched", touchLater, CheckedDelete::changed, Names{"file.txt", "other.txt"}, "copied bytes"},
        Case{"replaced under its name", replaceBySameSizeAndTime, CheckedDelete::changed,
             Names{"file.txt", "other.txt"}, "NEW   bytes!"},
        Case{"read-only", nothing, CheckedDelete::deleted, Names{"other.txt"}, nullptr, true},
        // Its change time moved, as a rewrite's would: kept, never lost.
        Case{"made read-only meanwhile", makeReadOnly, CheckedDelete::changed, Names{"file.txt", "other.txt"},
             "copied bytes"},
        Case{"gone already", remove, CheckedDelete::changed, Names{"other.txt"}, nullptr},
        Case{"a folder now", replaceByFolder, CheckedDelete::changed, Names{"file.txt", "other.txt"}, nullptr}));

// src\link -> ..\outside\target.txt, stamped through the link as the lister
// and the copy see it.
class CheckedDeleteLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.writeFile("outside/target.txt", "target");
    tree.makeFolder("src");
    if (!FileLink::make("../outside/target.txt", tree.native("src/link"))) {
      GTEST_SKIP() << "no symbolic links can be made here";
    }
    ASSERT_TRUE(readFileStamp(link(), before)) << GetLastError();
  }
  void TearDown() override { FileLink::removeTreeFromHost(tree.native("")); }

  std::string link() const { return tree.path("src\\link"); }

  TempTree tree;
  FileStamp before;
};

// Only the link goes, never what it points to. Wine shows the link as its
// target and would delete the target through it, so there it stays.
TEST_F(CheckedDeleteLinkTest, DeletesTheLinkAndNeverItsTarget) {
  DWORD error = 0;
  const CheckedDelete verdict = deleteIfUnchanged(link(), before, error);
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(tree.readFile("outside/target.txt"), "target");
  if (Wine::isHost()) {
    EXPECT_EQ(verdictName(verdict), verdictName(CheckedDelete::changed));
    EXPECT_EQ(tree.listFolder("src"), Names{"link"});
    return;
  }
  EXPECT_EQ(verdictName(verdict), verdictName(CheckedDelete::deleted));
  EXPECT_EQ(tree.listFolder("src"), Names{});
}

TEST_F(CheckedDeleteLinkTest, KeepsALinkWhoseTargetChanged) {
  tree.writeFile("outside/target.txt", "target, written again");
  DWORD error = 0;
  EXPECT_EQ(verdictName(deleteIfUnchanged(link(), before, error)), verdictName(CheckedDelete::changed));
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(tree.listFolder("src"), Names{"link"});
  EXPECT_EQ(tree.readFile("outside/target.txt"), "target, written again");
}

// A file that is still the one copied but cannot go says why: here its
// folder denies the deletion to a process that is not root.
TEST(CheckedDeleteFailure, ReportsTheErrorAndKeepsTheFile) {
  if (!unprivileged::available()) GTEST_SKIP() << "Wine runs this as root, which every folder lets delete";
  TempTree tree;
  tree.writeFile("src/file.txt", "f");
  const std::string source = tree.path("src\\file.txt");
  FileStamp before;
  ASSERT_TRUE(readFileStamp(source, before));
  const std::string outcome = unprivileged::run([&] {
    DWORD error = 0;
    const CheckedDelete verdict = deleteIfUnchanged(source, before, error);
    return std::string(verdictName(verdict)) + " " + std::to_string(error);
  });
  EXPECT_EQ(outcome, "failed " + std::to_string(ERROR_ACCESS_DENIED));
  EXPECT_EQ(tree.readFile("src/file.txt"), "f");
}

// A tree may be deeper than the longest name the kernel prints (POSIX only:
// Windows refuses such names without its long-path opt-in).
TEST(CheckedDeleteDeep, DeletesAFilePastPathMax) {
  if (!DeepTree::available()) GTEST_SKIP() << "Windows refuses names past MAX_PATH without its long-path opt-in";
  TempTree tree;
  DeepTree deep(tree.root());
  deep.writeFile("file.txt", "deep");
  FileStamp before;
  ASSERT_TRUE(readFileStamp(deep.path("file.txt"), before)) << GetLastError();
  DWORD error = 0;
  EXPECT_EQ(verdictName(deleteIfUnchanged(deep.path("file.txt"), before, error)), verdictName(CheckedDelete::deleted))
      << error;
  EXPECT_EQ(deep.list(), Names{});
}

}  // namespace

// Sources relative to the source folder, checked against that folder's one
// final name: a file there goes, and one reached through a link to a folder
// (which Wine shows as a plain folder, and would walk into) is not the entry
// its name says, so it stays with the folder it lies in.
TEST(CheckedDeleteWithin, DeletesBelowTheFolderAndKeepsWhatALinkToAFolderReaches) {
  TempTree tree;
  tree.writeFile("outside/file.txt", "outside");
  tree.writeFile("src/own.txt", "own");
  if (!FileLink::make("../outside", tree.native("src/linked"))) GTEST_SKIP() << "no symbolic links can be made here";
  std::string within;
  ASSERT_TRUE(finalFolderPath(tree.path("src"), within)) << GetLastError();
  {
    CurrentFolder inside(tree.path("src"));
    FileStamp own;
    FileStamp linked;
    ASSERT_TRUE(readFileStamp("own.txt", own)) << GetLastError();
    ASSERT_TRUE(readFileStamp("linked\\file.txt", linked)) << GetLastError();
    DWORD error = 0;
    EXPECT_EQ(verdictName(deleteIfUnchanged("own.txt", own, error, within)), verdictName(CheckedDelete::deleted));
    EXPECT_EQ(verdictName(deleteIfUnchanged("linked\\file.txt", linked, error, within)),
              verdictName(CheckedDelete::changed));
    EXPECT_EQ(error, 0u);
  }
  EXPECT_EQ(tree.readFile("outside/file.txt"), "outside");
  EXPECT_EQ(tree.listFolder("src"), Names{"linked"});
  FileLink::removeTreeFromHost(tree.native(""));
}
