// Two files of one job whose flattened names coincide: the one written first
// keeps its target, a later one goes to the first free numbered name, and
// every source is deleted only once its own copy exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

#include "app/DisplayPath.h"
#include "app/TargetNames.h"
#include "resources/resource.h"
#include "tests/app/CopyJobFixture.h"

namespace {

using Files = std::map<std::string, std::string>;

class CopyJobCollisionTest : public CopyJobFixture {
 protected:
  // The contents that arrived at each target the dialog showed, against the
  // contents of the source shown with it.
  void expectEachShownTargetHoldsItsSource(const Files& written) {
    const std::string shownSource = source() + "\\";
    for (const auto& [from, to] : shownPairs()) {
      std::string relative = from.substr(displayPath(shownSource).size());
      for (char& c : relative) {
        if (c == '\\') c = '/';
      }
      ASSERT_EQ(written.count(relative), 1u) << from;
      std::string file = to;
      for (char& c : file) {
        if (c == '\\') c = '/';
      }
      std::ifstream in(file, std::ios::binary);
      std::ostringstream arrived;
      arrived << in.rdbuf();
      EXPECT_EQ(arrived.str(), written.at(relative)) << from << " -> " << to;
    }
  }

  std::set<std::string> shownTargets() const {
    std::set<std::string> targets;
    for (const auto& pair : shownPairs()) targets.insert(pair.second);
    return targets;
  }

  // As the progress dialog shows it.
  std::string out(const std::string& name) const { return displayPath(tree.path("out") + "\\" + name); }

  const Files sources{{"a/b.c.txt", "one"}, {"a.b/c.txt", "two"}};
  void writeSources() {
    for (const auto& [path, contents] : sources) tree.writeFile("src/" + path, contents);
  }
};

TEST_F(CopyJobCollisionTest, ASecondFileWithTheSameTargetGoesToANumberedName) {
  writeSources();
  settle(tree.path("out"), ".", "*", true);

  runJob();

  EXPECT_EQ(filesUnder("src"), Files{});
  Files arrived = filesUnder("out");
  ASSERT_EQ(arrived.size(), 2u);
  EXPECT_EQ(arrived.count("a.b.c.txt"), 1u);
  EXPECT_EQ(arrived.count("a.b.c (2).txt"), 1u);
  EXPECT_EQ((std::set<std::string>{arrived["a.b.c.txt"], arrived["a.b.c (2).txt"]}),
            (std::set<std::string>{"one", "two"}));
  EXPECT_EQ(shownTargets(), (std::set<std::string>{out("a.b.c.txt"), out("a.b.c (2).txt")}));
  expectEachShownTargetHoldsItsSource(sources);
}

TEST_F(CopyJobCollisionTest, ATargetFromBeforeTheJobIsOverwrittenOnceOnly) {
  writeSources();
  tree.writeFile("out/a.b.c.txt", "before the job");
  settle(tree.path("out"), ".", "*", true);

  runJob();

  Files arrived = filesUnder("out");
  EXPECT_EQ(arrived.size(), 2u);
  EXPECT_EQ((std::set<std::string>{arrived["a.b.c.txt"], arrived["a.b.c (2).txt"]}),
            (std::set<std::string>{"one", "two"}));
  expectEachShownTargetHoldsItsSource(sources);
}

// The job chose the numbered name itself, so a file already under it is not
// the user's choice to overwrite: the next free number is taken.
TEST_F(CopyJobCollisionTest, ANumberedNameThatExistsIsSkipped) {
  writeSources();
  tree.writeFile("out/a.b.c (2).txt", "numbered before the job");
  tree.makeFolder("out/a.b.c (3).txt");
  settle(tree.path("out"), ".", "*", true);

  runJob();

  Files arrived = filesUnder("out");
  EXPECT_EQ(arrived["a.b.c (2).txt"], "numbered before the job");
  EXPECT_EQ((std::set<std::string>{arrived["a.b.c.txt"], arrived["a.b.c (4).txt"]}),
            (std::set<std::string>{"one", "two"}));
  EXPECT_EQ(shownTargets(), (std::set<std::string>{out("a.b.c.txt"), out("a.b.c (4).txt")}));
  EXPECT_EQ(filesUnder("src"), Files{});
}

TEST_F(CopyJobCollisionTest, EveryFurtherFileTakesTheNextNumber) {
  const Files three{{"a/b/c", "one"}, {"a.b/c", "two"}, {"a/b.c", "three"}};
  for (const auto& [path, contents] : three) tree.writeFile("src/" + path, contents);
  settle(tree.path("out"), ".", "*", true);

  runJob();

  Files arrived = filesUnder("out");
  ASSERT_EQ(arrived.size(), 3u);
  EXPECT_EQ((std::set<std::string>{arrived["a.b.c"], arrived["a.b (2).c"], arrived["a.b (3).c"]}),
            (std::set<std::string>{"one", "two", "three"}));
  expectEachShownTargetHoldsItsSource(three);
}

// Two spellings of one path are one target: with "out\a" a link to "out\c",
// "a\b.txt" is "c\b.txt". (No separator spells a path twice: its ".." parts,
// the one way it could, are refused.)
TEST_F(CopyJobCollisionTest, SpellingsOfOnePathAreOneTarget) {
  const Files spelled{{"c/b.txt", "one"}, {"a/b.txt", "two"}};
  for (const auto& [path, contents] : spelled) tree.writeFile("src/" + path, contents);
  tree.makeFolder("out/c");
  std::error_code error;
  std::filesystem::create_directory_symlink(tree.native("out/c"), tree.native("out/a"), error);
  if (error) GTEST_SKIP() << "no symbolic links on this host";
  settle(tree.path("out"), "/", "*", true);

  runJob();

  Files arrived = filesUnder("out");
  ASSERT_EQ(arrived.size(), 2u);
  EXPECT_EQ((std::set<std::string>{arrived["c/b.txt"], arrived["c/b (2).txt"]}),
            (std::set<std::string>{"one", "two"}));
  expectEachShownTargetHoldsItsSource(spelled);
  EXPECT_EQ(filesUnder("src"), Files{});
}

// Whether "A" and "a" are one name is the file system's answer: under Windows
// (and Wine) they are, natively they are two files.
TEST_F(CopyJobCollisionTest, NamesDifferingInCaseCompareAsTheFileSystemDoes) {
  const Files mixed{{"a/B.txt", "one"}, {"A.b.txt", "two"}};
  for (const auto& [path, contents] : mixed) tree.writeFile("src/" + path, contents);
  tree.writeFile("probe/case", "");
  const bool foldsCase = GetFileAttributesA(tree.path("probe\\CASE").c_str()) != INVALID_FILE_ATTRIBUTES;
  settle(tree.path("out"), ".", "*", true);

  runJob();

  Files arrived = filesUnder("out");
  ASSERT_EQ(arrived.size(), 2u);
  std::set<std::string> contents;
  for (const auto& entry : arrived) contents.insert(entry.second);
  EXPECT_EQ(contents, (std::set<std::string>{"one", "two"}));
  if (foldsCase) {
    EXPECT_EQ(shownPairs().back().second.find(" (2).txt") != std::string::npos, true);
  } else {
    EXPECT_EQ(shownTargets(), (std::set<std::string>{out("a.B.txt"), out("A.b.txt")}));
  }
  expectEachShownTargetHoldsItsSource(mixed);
  EXPECT_EQ(filesUnder("src"), Files{});
}

// Into a destination that started empty, a name the job has not written is
// free without a look at the disk. One it wrote stays taken under every text
// that reaches it: the same text, another case where the file system folds
// case, a ".." spelling asked or written, a name beyond ASCII. A file that
// another program put there meanwhile is not the job's, and is overwritten
// like any file from before the job.
// A file the job copied under `name`, not its plain target name.
ListedFile copiedTo(const std::string& name) {
  ListedFile file("elsewhere.txt");
  file.fate = ListedFile::Fate::placedNumbered;
  file.flight = std::make_unique<ListedFile::Flight>();
  file.flight->placedAs = name;
  return file;
}

const ListedFiles noSources;

TEST(TargetNamesFromAnEmptyDestination, AWrittenNameIsTakenUnderEveryTextThatReachesIt) {
  struct Row {
    const char* what;
    const char* file;     // made in the destination, as the job's copy or another program's
    const char* written;  // the name the job wrote it under, or null for another program's
    const char* asked;
    bool taken;
  };
  const Row rows[] = {
      {"the same name", "x.txt", "x.txt", "x.txt", true},
      {"another name", "x.txt", "x.txt", "y.txt", false},
      {"written through ..", "w.txt", "sub\\..\\w.txt", "w.txt", true},
      {"asked through ..", "w.txt", "w.txt", "sub\\..\\w.txt", true},
      {"beyond ASCII", "\xc3\xa4.txt", "\xc3\xa4.txt", "\xc3\xa4.txt", true},
      {"another program's file", "z.txt", nullptr, "z.txt", false},
      // What a case-blind file system shows that gives each spelling its own
      // file index (exFAT through FUSE): another file under another case.
      {"another case of a written name", "X.TXT", "x.txt", "X.TXT", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempTree tree;
    tree.makeFolder("out/sub");
    const std::string out = tree.path("out") + "\\";
    TargetNames targets{TargetRule(out, ".")};
    targets.bind(noSources);
    targets.startFromEmptyDestination(4);
    tree.writeFile(std::string("out/") + row.file, "copy");
    if (row.written != nullptr) targets.remember(copiedTo(out + row.written));
    EXPECT_EQ(targets.isTaken(out + row.asked), row.taken);
  }

  TempTree tree;
  tree.writeFile("out/case", "copy");
  const bool foldsCase = GetFileAttributesA(tree.path("out\\CASE").c_str()) != INVALID_FILE_ATTRIBUTES;
  const std::string out = tree.path("out") + "\\";
  TargetNames targets{TargetRule(out, ".")};
  targets.bind(noSources);
  targets.startFromEmptyDestination(4);
  targets.remember(copiedTo(out + "case"));
  EXPECT_EQ(targets.isTaken(out + "CASE"), foldsCase);
}

// A destination that held files already: the names the job wrote are still
// known by their folded spelling, whatever file index the disk shows for it.
TEST(TargetNames, AWrittenNameIsTakenInEveryCaseInADestinationThatHeldFiles) {
  TempTree tree;
  tree.writeFile("out/before.txt", "a user's");
  tree.writeFile("out/A.img.jpg", "a file of its own under another case");
  const std::string out = tree.path("out") + "\\";
  TargetNames targets{TargetRule(out, ".")};
  targets.bind(noSources);
  targets.expectNames(4);
  EXPECT_FALSE(targets.isTaken(out + "A.img.jpg"));
  targets.remember(copiedTo(out + "a.IMG.JPG"));
  EXPECT_TRUE(targets.isTaken(out + "A.img.jpg"));
  EXPECT_FALSE(targets.isTaken(out + "before.txt"));
}

struct NumberedCase {
  const char* path;
  const char* expected;
};

class TargetNamesNumberedTest : public ::testing::TestWithParam<NumberedCase> {};

TEST_P(TargetNamesNumberedTest, PutsTheNumberBeforeTheLastDotOfTheName) {
  EXPECT_EQ(TargetNames::numbered(GetParam().path, 2), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, TargetNamesNumberedTest,
                         ::testing::Values(NumberedCase{"out\\a.b.c.txt", "out\\a.b.c (2).txt"},
                                           NumberedCase{"out\\plain", "out\\plain (2)"},
                                           NumberedCase{"out\\.profile", "out\\.profile (2)"},
                                           NumberedCase{"out\\..profile", "out\\. (2).profile"},
                                           NumberedCase{"out.d\\plain", "out.d\\plain (2)"},
                                           NumberedCase{"out.d/x.tar.gz", "out.d/x.tar (2).gz"},
                                           NumberedCase{"ends.", "ends (2)."},
                                           NumberedCase{"top.txt", "top (2).txt"}));

}  // namespace
