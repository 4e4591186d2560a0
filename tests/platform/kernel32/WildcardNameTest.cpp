// GetFileAttributesA takes no wildcard: "?" and "*" in the name it is given
// match nothing. On Windows no name can hold them, so such a name is never
// found; natively a POSIX name may hold them, and is found under itself. The
// lister tells a name a search could not spell (shown with "?") from a real
// one by this answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32.h"
#include "tests/support/TempTree.h"

namespace {

TEST(WildcardName, MatchesNothingAndIsFoundOnlyWhereANameHoldsIt) {
  TempTree tree;
  tree.writeFile("ab.txt", "a");
  for (const char* pattern : {"a?.txt", "a*.txt", "*"}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetFileAttributesA(tree.path(pattern).c_str()), INVALID_FILE_ATTRIBUTES) << pattern;
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << pattern;
  }
  std::error_code error;
  { std::ofstream make(tree.native("") / "what?.txt"); }
  const bool posixName = std::filesystem::exists(tree.native("") / "what?.txt", error);
  const DWORD attributes = GetFileAttributesA(tree.path("what?.txt").c_str());
  if (posixName) {
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << GetLastError();
  } else {
    EXPECT_EQ(attributes, INVALID_FILE_ATTRIBUTES);
  }
}

}  // namespace
