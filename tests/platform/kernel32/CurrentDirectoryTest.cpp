// GetCurrentDirectoryA and SetCurrentDirectoryA, as the run sequence uses them:
// save the current directory, make the source folder current, restore.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/win32.h"
#include "tests/support/ScopedCurrentDirectory.h"
#include "tests/support/TempTree.h"

namespace fs = std::filesystem;

namespace {

// Checks how the process's current directory is set, reported and kept when a change is refused.
// The tests work in a fresh TempTree and read the directory back through one helper, which yields
// an empty string when the call fails or the path does not fit its buffer. The directory is state
// of the whole process, so each test first creates a ScopedCurrentDirectory on the tree's root,
// and relative names depend on the calls before them.
std::string currentDirectory() {
  char buffer[4096];
  DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

TEST(CurrentDirectory, FollowsSetCurrentDirectoryWithEitherSeparator) {
  TempTree tree;
  tree.makeFolder("a/b");
  ScopedCurrentDirectory restore(tree.native(""));
  ASSERT_TRUE(SetCurrentDirectoryA(tree.path("a").c_str())) << GetLastError();
  EXPECT_TRUE(fs::equivalent(currentDirectory(), tree.native("a")));
  // Resolved against "a", set just before: into b, back up to a, into b again, so a/b, with both
  // separators and a trailing one.
  ASSERT_TRUE(SetCurrentDirectoryA("b\\..\\b/")) << GetLastError();
  EXPECT_TRUE(fs::equivalent(currentDirectory(), tree.native("a/b")));
  ASSERT_TRUE(SetCurrentDirectoryA("..\\..")) << GetLastError();
  EXPECT_TRUE(fs::equivalent(currentDirectory(), tree.native("")));
}

// What the run sequence does: the saved text, handed back, restores the directory.
TEST(CurrentDirectory, RestoresFromTheTextItReported) {
  TempTree tree;
  tree.makeFolder("source");
  ScopedCurrentDirectory restore(tree.native(""));
  const std::string saved = currentDirectory();
  ASSERT_FALSE(saved.empty());
  ASSERT_TRUE(SetCurrentDirectoryA(tree.path("source").c_str()));
  ASSERT_TRUE(SetCurrentDirectoryA(saved.c_str())) << GetLastError();
  // Compares the text itself, not just the folder it leads to, so the reported spelling must
  // survive the round trip.
  EXPECT_EQ(currentDirectory(), saved);
}

// The length without the terminator when it fits, else the size needed with it.
TEST(CurrentDirectory, FollowsTheWin32BufferRules) {
  TempTree tree;
  ScopedCurrentDirectory restore(tree.native(""));
  const std::string current = currentDirectory();
  const DWORD length = static_cast<DWORD>(current.size());
  ASSERT_GT(length, 0u);
  EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), length + 1);
  char buffer[4096];
  // With no zero byte left in the buffer, the final string comparison holds only if the call
  // writes the terminator itself.
  std::memset(buffer, '#', sizeof buffer);
  // One byte short: a 10-character path needs 11, so a size of 10 returns 11, while 11 succeeds
  // and returns 10.
  EXPECT_EQ(GetCurrentDirectoryA(length, buffer), length + 1);
  EXPECT_EQ(GetCurrentDirectoryA(3, buffer), length + 1);
  EXPECT_EQ(GetCurrentDirectoryA(length + 1, buffer), length);
  EXPECT_EQ(std::string(buffer), current);
}

struct RefusalCase {
  const char* name;  // relative to the tree; "" is the empty name itself
  DWORD error;
};

class CurrentDirectoryRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CurrentDirectoryRefusal, KeepsTheCurrentDirectory) {
  TempTree tree;
  tree.writeFile("file.txt", "f");
  ScopedCurrentDirectory restore(tree.native(""));
  const std::string before = currentDirectory();
  // The empty name bypasses tree.path, so the call gets "" and not a path inside the tree.
  const std::string name = GetParam().name[0] == '\0' ? std::string() : tree.path(GetParam().name);
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(SetCurrentDirectoryA(name.c_str())) << GetParam().name;
  EXPECT_EQ(GetLastError(), GetParam().error) << GetParam().name;
  EXPECT_EQ(currentDirectory(), before);
}

INSTANTIATE_TEST_SUITE_P(Names, CurrentDirectoryRefusal,
                         ::testing::Values(RefusalCase{"missing", ERROR_FILE_NOT_FOUND},
                                           RefusalCase{"missing\\deeper", ERROR_PATH_NOT_FOUND},
                                           RefusalCase{"file.txt", ERROR_DIRECTORY},
                                           RefusalCase{"", ERROR_INVALID_NAME}));

}  // namespace
