#include "app/FolderChain.h"

#include <gtest/gtest.h>

#include "tests/support/CurrentFolder.h"
#include "tests/support/TempTree.h"

namespace {

struct RootCase {
  const char* path;
  std::size_t rootLength;
};

class FolderChainRootTest : public ::testing::TestWithParam<RootCase> {};

TEST_P(FolderChainRootTest, FindsThePartThatNamesARoot) {
  EXPECT_EQ(folderChainRootLength(GetParam().path), GetParam().rootLength) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Roots, FolderChainRootTest,
                         ::testing::Values(RootCase{"a\\b\\", 0}, RootCase{"\\a\\b", 1}, RootCase{"/a/b/c", 1},
                                           RootCase{"D:\\a\\b", 3}, RootCase{"D:/a", 3}, RootCase{"D:a\\", 2},
                                           RootCase{"D:", 2}, RootCase{"\\\\server\\share\\a\\b", 15},
                                           RootCase{"//server/share/a", 15}, RootCase{"\\\\server\\share", 14},
                                           RootCase{"\\\\server", 8}, RootCase{"", 0}, RootCase{"..\\a", 0}));

// How a case names the folders: relative to the tree's root as current
// directory, or absolute in one of the forms the build can make.
enum class Form { relative, absolute, rootRelative, forwardSlashes };

struct ChainCase {
  const char* path;
  Form form;
  bool expected;
  // Folders below the root that must exist afterwards, and one that must not ("" for none).
  std::vector<std::string> made;
  const char* notMade;
};

class FolderChainTest : public ::testing::TestWithParam<ChainCase> {
 protected:
  std::string spelled(const std::string& relative, Form form) const {
    std::string root = tree.root();
    if (form == Form::relative) return relative;
    if (form == Form::rootRelative) {
      // A drive path (C:\...) loses its drive and is taken on the current drive.
      if (root.size() >= 2 && root[1] == ':') root = root.substr(2);
    }
    std::string path = root + "\\" + relative;
    if (form == Form::forwardSlashes) {
      for (char& c : path) {
        if (c == '\\') c = '/';
      }
    }
    return path;
  }

  TempTree tree;
};

TEST_P(FolderChainTest, CreatesEveryMissingFolder) {
  const ChainCase& c = GetParam();
  tree.writeFile("file", "a file, not a folder");
  tree.makeFolder("exists");
  CurrentFolder inside(tree.root());

  EXPECT_EQ(createFolderChain(spelled(c.path, c.form)), c.expected);

  for (const std::string& folder : c.made) EXPECT_TRUE(tree.isFolder(folder)) << folder;
  if (*c.notMade != '\0') {
    EXPECT_FALSE(tree.exists(c.notMade)) << c.notMade;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FolderChainTest,
    ::testing::Values(
        ChainCase{"a\\b\\c\\", Form::relative, true, {"a", "a/b", "a/b/c"}, ""},
        ChainCase{"a\\b\\c.txt", Form::relative, true, {"a/b"}, "a/b/c.txt"},
        ChainCase{"a/b\\c/", Form::relative, true, {"a/b/c"}, ""},
        ChainCase{"a\\\\b\\\\\\", Form::relative, true, {"a/b"}, ""},
        ChainCase{"exists\\new\\", Form::relative, true, {"exists/new"}, ""},
        ChainCase{".\\x\\..\\y\\", Form::relative, true, {"y"}, ""},
        ChainCase{"file\\below\\", Form::relative, false, {}, "file/below"},
        ChainCase{"last", Form::relative, true, {}, "last"},
        ChainCase{"", Form::relative, true, {}, ""},
        ChainCase{"a\\b\\c\\", Form::absolute, true, {"a/b/c"}, ""},
        ChainCase{"a\\b", Form::absolute, true, {"a"}, "a/b"},
        ChainCase{"a\\b\\", Form::forwardSlashes, true, {"a/b"}, ""},
        ChainCase{"a\\b\\", Form::rootRelative, true, {"a/b"}, ""},
        ChainCase{"file\\below\\", Form::absolute, false, {}, "file/below"}));

// Nothing is written past a buffer, however long the path; the platform
// decides how long a path it can create, and the answer says what happened.
TEST(FolderChainLength, LongPathsAreHandedToThePlatform) {
  TempTree tree;
  std::string relative;
  for (int i = 0; i < 40; ++i) relative += "folder" + std::to_string(i) + "\\";
  ASSERT_GT(tree.root().size() + relative.size(), 300u);

  bool created = createFolderChain(tree.path(relative));

  EXPECT_EQ(created, tree.isFolder(relative.substr(0, relative.size() - 1)));
  EXPECT_TRUE(tree.isFolder("folder0"));
}

}  // namespace
