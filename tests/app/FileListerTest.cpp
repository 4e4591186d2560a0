#include "app/FileLister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ListedPaths.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/FileLink.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/TempTree.h"
#include "tests/support/Unprivileged.h"

namespace {

using Names = std::vector<std::string>;

std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::set<std::string> asSet(const Names& names) { return {names.begin(), names.end()}; }

// The order within one folder is the platform's enumeration order, which the
// lister passes on; what the lister itself owes is the shape: depth-first
// pre-order of the folders, files grouped by folder in that order.
void expectDepthFirstPreorder(const Names& folders) {
  for (std::size_t i = 0; i < folders.size(); ++i) {
    std::size_t end = i + 1;
    while (end < folders.size() && folders[end].compare(0, folders[i].size(), folders[i]) == 0) ++end;
    for (std::size_t j = end; j < folders.size(); ++j) {
      EXPECT_NE(folders[j].compare(0, folders[i].size(), folders[i]), 0)
          << folders[j] << " lies below " << folders[i] << " but is not listed right after its subtree";
    }
    if (i > 0) {
      std::string parent = folderOf(folders[i].substr(0, folders[i].size() - 1));
      auto at = std::find(folders.begin(), folders.begin() + static_cast<long>(i), parent);
      EXPECT_NE(at, folders.begin() + static_cast<long>(i)) << folders[i] << " comes before its parent";
    }
  }
}

void expectFilesGroupedByFolder(const FileLister& lister) {
  std::size_t group = 0;
  for (const ListedFile& file : lister.files) {
    while (group < lister.folders.size() && lister.folders[group] != folderOf(file.relative)) ++group;
    ASSERT_LT(group, lister.folders.size()) << file.relative << " is out of its folder's place";
  }
}

class FileListerTest : public ::testing::Test {
 protected:
  TempTree tree;
  FileLister lister;
};

// "*" is listed in one search a folder; it must give exactly the lists that
// the two steps give, order included, files between and beside folders alike.
TEST_F(FileListerTest, EveryFileMaskGivesTheListsOfTheTwoSteps) {
  for (const char* file : {"m.txt", "a/b.txt", "a/z/c.txt", "a/d.txt", "k/e", "k/a/f", "z.txt", "a/y/g"}) {
    tree.writeFile(file, "x");
  }
  CurrentFolder inside(tree.root());
  FileLister steps;
  ASSERT_TRUE(steps.collectFolders("*", true));
  for (const std::string& folder : steps.folders) steps.collectFiles(folder + "*");

  EXPECT_TRUE(lister.list("*", true));

  EXPECT_EQ(lister.folders, steps.folders);
  EXPECT_EQ(pathsOf(lister.files), pathsOf(steps.files));
  EXPECT_EQ(lister.files.size(), 8u);
}

TEST_F(FileListerTest, SecondListReplacesTheFirst) {
  tree.writeFile("one/a.txt", "");
  tree.writeFile("two/b.dat", "");
  CurrentFolder inside(tree.root());

  EXPECT_TRUE(lister.list("*.txt", true));
  EXPECT_TRUE(lister.list("two\\*.dat", true));
  EXPECT_EQ(lister.folders, Names{"two\\"});
  EXPECT_EQ(pathsOf(lister.files), Names{"two\\b.dat"});
}

// A folder that cannot be searched is noted with its error, and the walk goes
// on: every folder after it in walk order, at any level, is still listed.
// Root may search any folder, so the listing runs in a child process that has
// given up root.
TEST_F(FileListerTest, UnsearchableFolderIsSkippedAndTheWalkGoesOn) {
  if (!unprivileged::available()) {
    GTEST_SKIP() << "Wine runs this as root and offers no way to deny a folder to it";
  }
  tree.writeFile("a/a.txt", "");
  tree.writeFile("b/b.txt", "");
  tree.writeFile("b/b1/hidden.txt", "");
  tree.writeFile("b/b2/late.txt", "");
  tree.writeFile("c/late.txt", "");
  tree.writeFile("top.txt", "");
  namespace fs = std::filesystem;
  fs::path blocked = fs::u8path(tree.root()) / "b" / "b1";
  fs::permissions(blocked, fs::perms::none);
  CurrentFolder inside(tree.root());

  std::string report = unprivileged::run([] {
    FileLister child;
    child.list("*", true);
    std::ostringstream out;
    for (const auto& f : child.folders) out << "D " << f << '\n';
    for (const auto& f : child.files) out << "F " << f.relative << '\n';
    for (const auto& s : child.skipped) out << "S " << s.folder << ' ' << s.error << '\n';
    return out.str();
  });
  fs::permissions(blocked, fs::perms::owner_all);

  EXPECT_EQ(report,
            "D \nD a\\\nD b\\\nD b\\b1\\\nD b\\b2\\\nD c\\\n"
            "F top.txt\nF a\\a.txt\nF b\\b.txt\nF b\\b2\\late.txt\nF c\\late.txt\n"
            "S b\\b1\\ 5\n");
}

// A folder link is listed as an entry of its folder but never walked: it may
// lead above the starting folder, or back into it for ever. A link to a file
// is a file.
TEST_F(FileListerTest, FolderLinksAreNotWalkedAndFileLinksAreFiles) {
  namespace fs = std::filesystem;
  tree.writeFile("outside/beside.txt", "");
  tree.writeFile("start/a.txt", "");
  tree.writeFile("start/sub/b.txt", "");
  std::error_code error;
  const fs::path start = fs::u8path(tree.root()) / "start";
  fs::create_directory_symlink("..", start / "up", error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  fs::create_directory_symlink(".", start / "sub" / "loop");
  fs::create_symlink("a.txt", start / "link.txt");
  CurrentFolder inside(tree.path("start"));

  lister.list("*", true);

  EXPECT_EQ(lister.folders, (Names{"", "sub\\"}));
  EXPECT_EQ(asSet(pathsOf(lister.files)), (std::set<std::string>{"a.txt", "link.txt", "sub\\b.txt"}));
  EXPECT_TRUE(lister.skipped.empty());
  EXPECT_EQ(asSet(lister.linksNotFollowed), (std::set<std::string>{"up", "sub\\loop"}));

  // The two-step walk of any other mask meets them alike; a second list forgets them.
  lister.list("*.txt", true);
  EXPECT_EQ(asSet(lister.linksNotFollowed), (std::set<std::string>{"up", "sub\\loop"}));
  lister.list("*.txt", false);
  EXPECT_TRUE(lister.linksNotFollowed.empty());
}

// A folder link made as a POSIX program makes it, on every build: Wine shows
// it as a reparse folder without a tag, which counts as a link.
TEST_F(FileListerTest, AFolderLinkMadeOnTheHostIsNotWalked) {
  tree.writeFile("elsewhere/far.txt", "");
  tree.writeFile("start/near.txt", "");
  if (!FileLink::make("../elsewhere", tree.native("start/link"))) GTEST_SKIP() << "no symbolic links can be made here";
  {
    CurrentFolder inside(tree.path("start"));
    lister.list("*", true);
  }
  FileLink::removeTreeFromHost(tree.native(""));

  EXPECT_EQ(lister.folders, Names{""});
  EXPECT_EQ(pathsOf(lister.files), Names{"near.txt"});
  EXPECT_EQ(lister.linksNotFollowed, Names{"link"});
}

// A folder on which another file system is mounted leads onto another volume.
TEST_F(FileListerTest, AMountRootIsNotWalked) {
  if (!PosixOnly::available()) GTEST_SKIP() << "mounting on a folder is staged with POSIX calls";
  tree.writeFile("elsewhere/far.txt", "");
  tree.writeFile("start/near.txt", "");
  tree.writeFile("start/plain/deep.txt", "");
  tree.makeFolder("start/mounted");
  const std::string from = tree.native("elsewhere").string();
  const std::string onto = tree.native("start/mounted").string();
  CurrentFolder inside(tree.path("start"));
  constexpr int cannotMount = 199;
  const int code = PosixOnly::runInChild([&] {
    if (!PosixOnly::bindMount(from, onto)) return cannotMount;
    FileLister child;
    child.list("*.txt", true);
    if (pathsOf(child.files) != Names{"near.txt", "plain\\deep.txt"}) return 1;
    if (child.linksNotFollowed != Names{"mounted"}) return 2;
    child.list("*", true);
    if (pathsOf(child.files) != Names{"near.txt", "plain\\deep.txt"}) return 3;
    return child.linksNotFollowed == Names{"mounted"} ? 0 : 4;
  });
  if (code == cannotMount) GTEST_SKIP() << "this system lets the tests mount nothing (no root, no user namespaces)";
  EXPECT_EQ(code, 0);
}

// One tree, one mask: the folders walked and the files listed, and whether
// any matched. The order within one folder is the platform's; every row also
// owes the shape (depth-first pre-order, files grouped by folder), and
// fileAt names each listed file.
struct ListingCase {
  const char* name;
  std::vector<const char*> tree;
  const char* pattern;
  bool recursive;
  bool found;
  std::set<std::string> folders;
  std::set<std::string> files;
  // The folders noted as not searched.
  std::set<std::string> skipped = {};
};

void PrintTo(const ListingCase& c, std::ostream* out) { *out << c.name; }

class FileListing : public ::testing::TestWithParam<ListingCase> {
 protected:
  TempTree tree;
  FileLister lister;
};

TEST_P(FileListing, ListsTheTreesFoldersAndMatchingFiles) {
  const ListingCase& c = GetParam();
  for (const char* file : c.tree) tree.writeFile(file, "");
  CurrentFolder inside(tree.root());

  EXPECT_EQ(lister.list(c.pattern, c.recursive), c.found);

  ASSERT_FALSE(lister.folders.empty());
  EXPECT_EQ(lister.folders.front(), *c.folders.begin());
  EXPECT_EQ(asSet(lister.folders), c.folders);
  EXPECT_EQ(asSet(pathsOf(lister.files)), c.files);
  expectDepthFirstPreorder(lister.folders);
  expectFilesGroupedByFolder(lister);
  for (std::size_t i = 0; i < lister.files.size(); ++i) EXPECT_EQ(lister.fileAt(i), lister.files[i].relative);
  std::set<std::string> skipped;
  for (const auto& folder : lister.skipped) skipped.insert(folder.folder);
  EXPECT_EQ(skipped, c.skipped);
}

// Files are taken by their long names: a mask that the platform also matches
// against 8.3 short names (Wine and Windows do) or reads otherwise ("*." is
// "*" to Wine and the POSIX layer) selects what it selects on Windows by the
// long name alone; what the platform found for a short name only leaves
// nothing, and that is no failure. The mask picks files only: folders are
// walked whatever their names.
const std::vector<const char*> htmlTree = {"page.html",      "page.htm",    "noext",          "x.y.z",
                                           "sub/index.html", "sub/old.htm", "only/index.html"};
const std::set<std::string> htmlFolders = {"", "only\\", "sub\\"};

INSTANTIATE_TEST_SUITE_P(
    Rows, FileListing,
    ::testing::Values(
        ListingCase{"everyFolderDepthFirst",
                    {"b.txt", "a.txt", "x/c.txt", "x/y/d.txt", "x/z/e.txt", "w/f.txt"},
                    "*",
                    true,
                    true,
                    {"", "w\\", "x\\", "x\\y\\", "x\\z\\"},
                    {"a.txt", "b.txt", "w\\f.txt", "x\\c.txt", "x\\y\\d.txt", "x\\z\\e.txt"}},
        ListingCase{"anEmptyStartingFolder", {}, "*", true, false, {""}, {}},
        ListingCase{"theMaskPicksFilesOnly",
                    {"top.log", "deep/er/hit.txt", "note.txt/inner.txt", "note.txt/skip.doc", ".hidden/dot.txt"},
                    "*.txt",
                    true,
                    true,
                    {"", ".hidden\\", "deep\\", "deep\\er\\", "note.txt\\"},
                    {".hidden\\dot.txt", "deep\\er\\hit.txt", "note.txt\\inner.txt"}},
        ListingCase{"caseNotCountingAndKept",
                    {"Upper.TXT", "lower.txt", "other.dat"},
                    "*.Txt",
                    true,
                    true,
                    {""},
                    {"Upper.TXT", "lower.txt"}},
        ListingCase{"aFolderPartStartsThere",
                    {"outside.txt", "sub/a.txt", "sub/b.dat", "sub/deeper/c.txt"},
                    "sub\\*.txt",
                    true,
                    true,
                    {"sub\\", "sub\\deeper\\"},
                    {"sub\\a.txt", "sub\\deeper\\c.txt"}},
        ListingCase{"notRecursiveOnlyTheFolderPart",
                    {"sub/a.txt", "sub/deeper/c.txt", "top.txt"},
                    "sub\\*.txt",
                    false,
                    true,
                    {"sub\\"},
                    {"sub\\a.txt"}},
        ListingCase{"notRecursiveNothingMatching",
                    {"sub/a.txt", "sub/deeper/c.txt", "top.txt"},
                    "sub\\*.none",
                    false,
                    false,
                    {"sub\\"},
                    {}},
        ListingCase{"aMissingStartingFolder", {}, "absent\\*", true, false, {"absent\\"}, {}, {"absent\\"}},
        ListingCase{"aShortNameMatchIsNone", htmlTree, "*.htm", true, true, htmlFolders, {"page.htm", "sub\\old.htm"}},
        ListingCase{"starDotIsNoExtension", htmlTree, "*.", true, true, htmlFolders, {"noext"}},
        ListingCase{"starDotStarIsEveryFile",
                    htmlTree,
                    "*.*",
                    true,
                    true,
                    htmlFolders,
                    {"page.html", "page.htm", "noext", "x.y.z", "sub\\index.html", "sub\\old.htm",
                     "only\\index.html"}},
        ListingCase{"onlyAShortNameMatchesIsNoFailure", htmlTree, "only\\*.htm", false, false, {"only\\"}, {}}),
    [](const ::testing::TestParamInfo<ListingCase>& row) { return std::string(row.param.name); });

}  // namespace
