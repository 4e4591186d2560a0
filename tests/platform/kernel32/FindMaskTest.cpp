// Which names a mask selects, and in which order they come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/SearchResult.h"
#include "tests/support/TempTree.h"

namespace {

using Names = std::vector<std::string>;

struct MaskCase {
  const char* mask;
  Names expected;  // empty: the search fails with ERROR_FILE_NOT_FOUND
};

class FindMask : public ::testing::TestWithParam<MaskCase> {
 protected:
  static void SetUpTestSuite() {
    tree = new TempTree;
    for (const char* name : {"A.txt", "abc.txt", "b.TXT", "noext", "x.y.z"}) tree->writeFile(name, name);
    tree->makeFolder("sub");
    tree->makeFolder("dir.txt");
  }
  static void TearDownTestSuite() {
    delete tree;
    tree = nullptr;
  }
  static TempTree* tree;
};
TempTree* FindMask::tree = nullptr;

const Names everything = {".", "..", "A.txt", "abc.txt", "b.TXT", "dir.txt", "noext", "sub", "x.y.z"};

TEST_P(FindMask, SelectsTheNamesWin32Selects) {
  const MaskCase& c = GetParam();
  SearchResult result = SearchResult::of(tree->path(c.mask));
  if (c.expected.empty()) {
    EXPECT_FALSE(result.found());
    EXPECT_EQ(result.firstError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    return;
  }
  ASSERT_TRUE(result.found()) << "error " << result.firstError;
  EXPECT_EQ(result.names(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Masks, FindMask,
                         ::testing::Values(MaskCase{"*", everything},
                                           // "*.*" takes names without a dot too.
                                           MaskCase{"*.*", everything},
                                           MaskCase{"*.txt", {"A.txt", "abc.txt", "b.TXT", "dir.txt"}},
                                           MaskCase{"*.TXT", {"A.txt", "abc.txt", "b.TXT", "dir.txt"}},
                                           MaskCase{"A?C.TXT", {"abc.txt"}}, MaskCase{"b?txt", {"b.TXT"}},
                                           MaskCase{"a*", {"A.txt", "abc.txt"}},
                                           MaskCase{"*b*", {"abc.txt", "b.TXT", "sub"}}, MaskCase{"x.*", {"x.y.z"}},
                                           MaskCase{"*.z", {"x.y.z"}}, MaskCase{".*", {".", ".."}},
                                           // A final ".*" also matches where the name simply ends.
                                           MaskCase{"noext.*", {"noext"}},
                                           // A name without wildcards names one entry, in any case.
                                           MaskCase{"NOEXT", {"noext"}}, MaskCase{"SUB", {"sub"}},
                                           // Trailing dots of a mask do not count, so "*." is "*". Windows'
                                           // own file systems are said to give "*." the old DOS meaning
                                           // "names without an extension"; no documentation says so, and
                                           // Wine, our reference, drops the dots as it does in any name.
                                           MaskCase{"*.", everything}, MaskCase{"abc.txt.", {"abc.txt"}},
                                           MaskCase{"x.y", {}}, MaskCase{"abc", {}}, MaskCase{"zz*", {}}));

// NTFS orders names by their upper-case form, so "_" (after "Z") follows
// letters of either case and "." sorts below digits; "." and ".." come first
// even though "!" sorts below them.
TEST(FindOrder, SortsCaseInsensitivelyByUpperCaseBytesWithDotEntriesFirst) {
  TempTree tree;
  for (const char* name : {"b", "_u", "Zeta", "a1", "~t", "A", "!x", "a.b"}) tree.writeFile(name, name);
  tree.makeFolder("Sub");
  SearchResult result = SearchResult::of(tree.path("*"));
  ASSERT_TRUE(result.found());
  EXPECT_EQ(result.names(), (Names{".", "..", "!x", "A", "a.b", "a1", "b", "Sub", "Zeta", "_u", "~t"}));
}

// Where the file system tells case apart, names that differ only in case
// still come in one fixed order: by their raw bytes.
TEST(FindOrder, BreaksCaseTiesByRawBytes) {
  TempTree tree;
  for (const char* name : {"readme", "README", "ReadMe"}) tree.writeFile(name, name);
  if (tree.listFolder("").size() != 3) GTEST_SKIP() << "this file system does not tell names apart by case";
  EXPECT_EQ(SearchResult::of(tree.path("*")).names(), (Names{".", "..", "README", "ReadMe", "readme"}));
  // A name without wildcards still yields one entry: the one spelt exactly so.
  EXPECT_EQ(SearchResult::of(tree.path("ReadMe")).names(), Names{"ReadMe"});
  EXPECT_EQ(SearchResult::of(tree.path("README")).names(), Names{"README"});
  EXPECT_EQ(SearchResult::of(tree.path("rEADME")).names(), Names{"README"});
}

// The root (a drive root on Windows, "/" here) has neither "." nor "..".
TEST(FindOrder, RootHasNoDotEntries) {
  TempTree tree;
  const std::string& treeRoot = tree.root();
  const std::string root = treeRoot.size() > 1 && treeRoot[1] == ':' ? treeRoot.substr(0, 3) : std::string("\\");
  SearchResult result = SearchResult::of(root + "*");
  ASSERT_TRUE(result.found()) << "error " << result.firstError;
  for (const std::string& name : result.names()) {
    EXPECT_NE(name, ".");
    EXPECT_NE(name, "..");
  }
}

}  // namespace
