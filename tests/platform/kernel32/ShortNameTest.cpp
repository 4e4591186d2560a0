// Windows matches a search's mask against each entry's 8.3 short name as well
// as its long name, so "*.htm" finds page.html by its short name
// (PAGE~1.HTM). Wine makes up short names for the host's long names and
// matches them alike. The POSIX layer has no short names: cAlternateFileName
// is always empty and masks match long names only, which is what a caller
// that filters by long name gets on every build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/SearchResult.h"
#include "tests/support/TempTree.h"
#include "tests/support/Wine.h"

namespace {

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ShortName, AMaskAlsoMatchesTheShortName) {
  TempTree tree;
  tree.writeFile("web/page.html", "p");
  const SearchResult everything = SearchResult::of(tree.path("web\\*"));
  const SearchResult byShortName = SearchResult::of(tree.path("web\\*.htm"));
  const WIN32_FIND_DATAA* listed = everything.entry("page.html");
  ASSERT_NE(listed, nullptr);
  const std::string shortName = listed->cAlternateFileName;

  if (PosixOnly::available()) {
    EXPECT_EQ(shortName, "");
    EXPECT_FALSE(byShortName.found());
    EXPECT_EQ(byShortName.firstError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    return;
  }
  // A long name that is no 8.3 name has a short one, "~" and all, ending in the extension cut to three.
  EXPECT_NE(shortName.find('~'), std::string::npos) << shortName;
  EXPECT_TRUE(endsWith(shortName, ".HTM")) << shortName;
  ASSERT_TRUE(byShortName.found()) << "error " << byShortName.firstError;
  ASSERT_NE(byShortName.entry("page.html"), nullptr);
  EXPECT_EQ(std::string(byShortName.entry("page.html")->cAlternateFileName), shortName);
  // The short name itself finds the file, reported by its long name.
  EXPECT_EQ(SearchResult::of(tree.path("web\\" + shortName)).names(), std::vector<std::string>{"page.html"});
}

// A long name that is itself an 8.3 name has no other.
TEST(ShortName, AnEightDotThreeNameHasNone) {
  TempTree tree;
  tree.writeFile("web/PAGE.HTM", "p");
  const SearchResult found = SearchResult::of(tree.path("web\\*.htm"));
  ASSERT_NE(found.entry("PAGE.HTM"), nullptr);
  EXPECT_EQ(std::string(found.entry("PAGE.HTM")->cAlternateFileName), "");
}

}  // namespace
