// GetTempPathA: the folder from the environment, made absolute, with exactly
// one trailing separator.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/ScopedCurrentDirectory.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempTree.h"

namespace {

// Gives an empty string both when the call fails with 0 and when the result does not fit: a return
// of the buffer's size or more is the size needed, not a count of characters written.
std::string tempPath() {
  char buffer[4096];
  DWORD length = GetTempPathA(sizeof buffer, buffer);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

bool endsWithSeparator(const std::string& text) { return !text.empty() && (text.back() == '\\' || text.back() == '/'); }

TEST(TempPath, ComesFromTheEnvironmentWithOneTrailingSeparator) {
  TempTree tree;
  for (const std::string& value : {tree.root(), tree.root() + "\\"}) {
    ScopedEnvironment variable(ScopedEnvironment::temporaryFolderVariable(), value.c_str());
    const std::string result = tempPath();
    ASSERT_TRUE(endsWithSeparator(result)) << result;
    // Only one character is cut off, so a doubled separator from the second value would leave one
    // behind and fail here.
    EXPECT_EQ(result.substr(0, result.size() - 1), tree.root());
  }
}

TEST(TempPath, MakesARelativeFolderAbsolute) {
  TempTree tree;
  tree.makeFolder("relative");
  // Has to come before both calls below, as each resolves "relative" against the current
  // directory.
  ScopedCurrentDirectory inside(tree.native(""));
  ScopedEnvironment variable(ScopedEnvironment::temporaryFolderVariable(), "relative");
  char full[4096];
  DWORD length = GetFullPathNameA("relative", sizeof full, full, nullptr);
  ASSERT_GT(length, 0u);
  const std::string result = tempPath();
  EXPECT_EQ(result.substr(0, result.size() - 1), std::string(full, length));
  EXPECT_TRUE(endsWithSeparator(result));
}

TEST(TempPath, FollowsTheWin32BufferRules) {
  const std::string result = tempPath();
  ASSERT_FALSE(result.empty());
  const DWORD length = static_cast<DWORD>(result.size());
  char buffer[4096];
  // A buffer too small gets the size needed, terminator included; one that fits gets the length
  // without it. For "/tmp/", sizes 0 and 5 return 6, and size 6 returns 5.
  EXPECT_EQ(GetTempPathA(0, nullptr), length + 1);
  EXPECT_EQ(GetTempPathA(length, buffer), length + 1);
  EXPECT_EQ(GetTempPathA(length + 1, buffer), length);
  EXPECT_EQ(std::string(buffer), result);
}

TEST(TempPath, IsSlashTmpWithoutTmpdir) {
  if (!PosixOnly::available()) GTEST_SKIP() << "Windows falls back on TEMP and the profile folder instead";
  ScopedEnvironment variable("TMPDIR", nullptr);
  // The exact match also pins the single trailing separator.
  EXPECT_EQ(tempPath(), "/tmp/");
}

}  // namespace
