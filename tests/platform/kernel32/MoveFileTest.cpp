// MoveFileExA: a move renames within a file system; an existing target stays
// unless the caller says to replace it, and a folder or a read-only file is
// never replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/FileElsewhere.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/TempTree.h"
#include "tests/support/Wine.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

bool move(const TempTree& tree, const std::string& from, const std::string& to, DWORD flags) {
  SetLastError(ERROR_SUCCESS);
  return MoveFileExA(tree.path(from).c_str(), tree.path(to).c_str(), flags) != FALSE;
}

TEST(FileMove, RenamesAFileAndKeepsItsContents) {
  TempTree tree;
  tree.writeFile("a.txt", "contents");
  tree.makeFolder("sub");
  ASSERT_TRUE(move(tree, "a.txt", "b.txt", 0)) << GetLastError();
  ASSERT_TRUE(move(tree, "b.txt", "sub\\c.txt", MOVEFILE_WRITE_THROUGH)) << GetLastError();
  EXPECT_EQ(tree.listFolder(""), Names{"sub"});
  EXPECT_EQ(tree.readFile("sub/c.txt"), "contents");
}

TEST(FileMove, ReplacesAnExistingFileOnlyWhenAsked) {
  TempTree tree;
  tree.writeFile("new.txt", "new");
  tree.writeFile("old.txt", "old");
  EXPECT_FALSE(move(tree, "new.txt", "old.txt", 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(tree.readFile("old.txt"), "old");
  ASSERT_TRUE(move(tree, "new.txt", "old.txt", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      << GetLastError();
  EXPECT_EQ(tree.readFile("old.txt"), "new");
  EXPECT_EQ(tree.listFolder(""), Names{"old.txt"});
}

TEST(FileMove, RenamesAFolderWithWhatItHolds) {
  TempTree tree;
  tree.writeFile("folder/inner.txt", "i");
  ASSERT_TRUE(move(tree, "folder", "renamed", 0)) << GetLastError();
  EXPECT_EQ(tree.readFile("renamed/inner.txt"), "i");
  EXPECT_EQ(tree.listFolder(""), Names{"renamed"});
}

// Where the file system cannot rename without replacing, a file is linked to
// its new name and unlinked from the old, which refuses an existing target
// just as well; a folder is renamed.
TEST(FileMove, WorksWhereTheFileSystemCannotRenameWithoutReplacing) {
  if (!PosixOnly::available()) GTEST_SKIP() << "the refusal is staged with a POSIX filter";
  TempTree tree;
  tree.writeFile("a.txt", "a");
  tree.writeFile("taken.txt", "taken");
  tree.writeFile("folder/inner.txt", "i");
  const int code = PosixOnly::runInChild([&] {
    if (!PosixOnly::refuseRenamingWithoutReplacing()) return 200;
    if (!move(tree, "a.txt", "b.txt", 0)) return 1;
    if (move(tree, "b.txt", "taken.txt", 0) || GetLastError() != ERROR_ALREADY_EXISTS) return 2;
    return move(tree, "folder", "renamed", 0) ? 0 : 3;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(tree.listFolder(""), (Names{"b.txt", "renamed", "taken.txt"}));
  EXPECT_EQ(tree.readFile("b.txt"), "a");
  EXPECT_EQ(tree.readFile("taken.txt"), "taken");
  EXPECT_EQ(tree.readFile("renamed/inner.txt"), "i");
}

// A read-only file keeps its attribute when it moves.
TEST(FileMove, CarriesReadOnlyAlong) {
  TempTree tree;
  tree.writeFile("ro.txt", "r");
  tree.setReadOnly("ro.txt", true);
  ASSERT_TRUE(move(tree, "ro.txt", "moved.txt", 0)) << GetLastError();
  EXPECT_EQ(GetFileAttributesA(tree.path("moved.txt").c_str()),
            static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
}

// Windows and Wine succeed and leave the file as it is.
TEST(FileMove, OntoItsOwnNameChangesNothing) {
  TempTree tree;
  tree.writeFile("a.txt", "a");
  tree.makeFolder("sub");
  for (DWORD flags : {static_cast<DWORD>(0), static_cast<DWORD>(MOVEFILE_REPLACE_EXISTING)}) {
    EXPECT_TRUE(move(tree, "a.txt", "a.txt", flags)) << GetLastError();
    EXPECT_TRUE(move(tree, "a.txt", "sub\\..\\a.txt", flags)) << GetLastError();
  }
  EXPECT_EQ(tree.readFile("a.txt"), "a");
  EXPECT_EQ(tree.listFolder(""), (Names{"a.txt", "sub"}));
}

// Two names of one file: the move leaves the new name only, as on Windows.
TEST(FileMove, OntoAnotherNameOfTheSameFileLeavesThatName) {
  if (Wine::isHost()) GTEST_SKIP() << "Wine 8 renames with rename(2), which leaves both names and reports success";
  TempTree tree;
  tree.writeFile("a.txt", "a");
  std::error_code ec;
  fs::create_hard_link(tree.native("a.txt"), tree.native("b.txt"), ec);
  if (ec) GTEST_SKIP() << "cannot make hard links here: " << ec.message();
  EXPECT_FALSE(move(tree, "a.txt", "b.txt", 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ASSERT_TRUE(move(tree, "a.txt", "b.txt", MOVEFILE_REPLACE_EXISTING)) << GetLastError();
  EXPECT_EQ(tree.listFolder(""), Names{"b.txt"});
  EXPECT_EQ(tree.readFile("b.txt"), "a");
}

// Windows refuses to replace a read-only file (ERROR_ACCESS_DENIED), as
// CopyFileA does.
TEST(FileMove, DoesNotReplaceAReadOnlyFile) {
  TempTree tree;
  tree.writeFile("a.txt", "a");
  tree.writeFile("ro.txt", "r");
  tree.setReadOnly("ro.txt", true);
  if (Wine::isHost()) {
    // Wine 8 renames over it (rename(2) asks the folder, not the file), and
    // the name then holds the moved file with its own attributes.
    EXPECT_TRUE(move(tree, "a.txt", "ro.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(tree.listFolder(""), Names{"ro.txt"});
    EXPECT_EQ(tree.readFile("ro.txt"), "a");
    EXPECT_EQ(GetFileAttributesA(tree.path("ro.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    return;
  }
  EXPECT_FALSE(move(tree, "a.txt", "ro.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(tree.readFile("ro.txt"), "r");
  EXPECT_EQ(tree.listFolder(""), (Names{"a.txt", "ro.txt"}));
}

// A move to another volume without MOVEFILE_COPY_ALLOWED fails with
// ERROR_NOT_SAME_DEVICE and leaves the file where it was (under Wine: a
// folder in /dev/shm, reached through Z:). The layer moves within one file
// system only, so natively MOVEFILE_COPY_ALLOWED fails the same way, where
// Windows would copy the file and delete its source.
TEST(FileMove, ToAnotherFileSystemIsNotSameDevice) {
  TempTree tree;
  FolderElsewhere elsewhere(tree.root(), "moved");
  if (elsewhere.empty()) GTEST_SKIP() << "no second file system here";
  tree.writeFile("a.txt", "a");
  const std::string target = elsewhere.path("a.txt");
  std::vector<DWORD> refused = {0};
  if (PosixOnly::available()) refused.push_back(MOVEFILE_COPY_ALLOWED);
  for (DWORD flags : refused) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(MoveFileExA(tree.path("a.txt").c_str(), target.c_str(), flags)) << flags;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SAME_DEVICE)) << flags;
  }
  EXPECT_EQ(tree.listFolder(""), Names{"a.txt"});
  EXPECT_EQ(elsewhere.names(), Names{});
}

struct RefusalCase {
  const char* from;
  const char* to;
  DWORD flags;
  DWORD error;
};

class FileMoveRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FileMoveRefusal, FailsWithTheWin32ErrorAndChangesNothing) {
  TempTree tree;
  tree.writeFile("a.txt", "a");
  tree.writeFile("b.txt", "b");
  tree.writeFile("ro.txt", "r");
  tree.setReadOnly("ro.txt", true);
  tree.writeFile("folder/inner.txt", "i");
  tree.makeFolder("empty");
  const RefusalCase& c = GetParam();
  const std::string from = c.from[0] == '\0' ? std::string() : tree.path(c.from);
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(MoveFileExA(from.c_str(), tree.path(c.to).c_str(), c.flags)) << c.from << " -> " << c.to;
  EXPECT_EQ(GetLastError(), c.error) << c.from << " -> " << c.to;
  EXPECT_EQ(tree.listFolder(""), (Names{"a.txt", "b.txt", "empty", "folder", "ro.txt"}));
  EXPECT_EQ(tree.listFolder("folder"), Names{"inner.txt"});
  EXPECT_EQ(tree.listFolder("empty"), Names{});
  EXPECT_EQ(tree.readFile("b.txt"), "b");
  EXPECT_EQ(tree.readFile("ro.txt"), "r");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileMoveRefusal,
    ::testing::Values(RefusalCase{"missing.txt", "x.txt", 0, ERROR_FILE_NOT_FOUND},
                      RefusalCase{"missing\\a.txt", "x.txt", 0, ERROR_PATH_NOT_FOUND},
                      RefusalCase{"a.txt", "missing\\x.txt", 0, ERROR_PATH_NOT_FOUND},
                      RefusalCase{"", "x.txt", 0, ERROR_PATH_NOT_FOUND},
                      RefusalCase{"a.txt", "b.txt", 0, ERROR_ALREADY_EXISTS},
                      // Nor is a folder, empty or not, by a file or by a folder.
                      RefusalCase{"a.txt", "folder", 0, ERROR_ALREADY_EXISTS},
                      RefusalCase{"a.txt", "folder", MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED},
                      RefusalCase{"a.txt", "empty", MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED},
                      RefusalCase{"folder", "empty", MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED},
                      RefusalCase{"folder", "empty", 0, ERROR_ALREADY_EXISTS}));

}  // namespace
