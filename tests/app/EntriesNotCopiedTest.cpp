// Entries the job cannot copy and must not open. Names that Win32 cannot
// use: a search shows each character it cannot spell as "?" (natively a
// backslash in a POSIX name), and "*" is in no Windows name. The lister
// leaves such entries out, never opening them, and the job names each in its
// account with the folder it is in. A POSIX name may hold "?" and "*"
// themselves: natively such a name, which the file system answers to, is
// copied like any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/FileLister.h"
#include "app/JobSummary.h"
#include "app/NotCopiedReason.h"
#include "tests/app/CopyJobFixture.h"
#include "tests/app/ListedPaths.h"
#include "tests/support/PosixOnly.h"

namespace {

using Names = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// Makes a POSIX file under the name; false where the system takes no such name.
bool makeNamed(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return false;
  { std::ofstream make(path); }
  return std::filesystem::exists(path, error);
}

class EntriesNotCopiedTest : public CopyJobFixture {};

TEST_F(EntriesNotCopiedTest, AreLeftOutAndNamedWithTheirFolder) {
  tree.writeFile("src/plain.txt", "p");
  tree.writeFile("src/sub/ok.txt", "o");
  if (!makeNamed(tree.native("src/sub") / "back\\slash.txt") || !makeNamed(tree.native("src") / "star*" / "in.txt") ||
      !makeNamed(tree.native("src") / "what?.txt")) {
    GTEST_SKIP() << "this system takes no names with \\, * or ?";
  }
  settle(tree.path("out"), ".", "*", true);

  EXPECT_EQ(runJob(), 0);

  const JobReport& report = dialog.report;
  const std::string s = source() + "\\";
  std::vector<std::string> leftOut = report.leftOut;
  std::sort(leftOut.begin(), leftOut.end());
#ifdef _WIN32
  const Names unnamed{s + "star*\\", s + "sub\\back?slash.txt", s + "what?.txt"};
  const Files arrived{{"plain.txt", "p"}, {"sub.ok.txt", "o"}};
#else
  const Names unnamed{s + "sub\\back?slash.txt"};
  const Files arrived{{"plain.txt", "p"}, {"star*.in.txt", ""}, {"sub.ok.txt", "o"}, {"what?.txt", ""}};
#endif
  EXPECT_EQ(report.listed, arrived.size());
  EXPECT_EQ(filesUnder("out"), arrived);
  EXPECT_EQ(leftOut, unnamed);
  // The file Win32 cannot name stays where it is.
  EXPECT_TRUE(std::filesystem::exists(tree.native("src/sub") / "back\\slash.txt"));

  const std::string box = jobSummary(report);
  const std::string heading = unnamed.size() == 1 ? "\n\n1 name could not be spelt through Windows"
                                                  : "\n\n3 names could not be spelt through Windows";
  EXPECT_NE(box.find(heading), std::string::npos) << box;
  EXPECT_NE(box.find("\n    back?slash.txt in sub"), std::string::npos) << box;
}

// U+FFFD is what a conversion writes for what it could not convert. Where
// names reach the job converted (Windows, Wine), one holding it may stand
// for other bytes on disk, and two such names for one: it is left out and
// named. Natively the name is the disk's own bytes, copied like any other.
TEST_F(EntriesNotCopiedTest, ANameWithTheReplacementCharacterIsLeftOutWhereNamesAreConverted) {
  const std::string replaced = "caf\xEF\xBF\xBD.txt";
  tree.writeFile("src/plain.txt", "p");
  tree.writeFile("src/sub/" + replaced, "r");
  settle(tree.path("out"), ".", "*", true);

  EXPECT_EQ(runJob(), 0);

  const JobReport& report = dialog.report;
  if (platformNamesAreStoredBytes) {
    EXPECT_EQ(filesUnder("out"), (Files{{"plain.txt", "p"}, {"sub." + replaced, "r"}}));
    EXPECT_EQ(report.leftOut, Names{});
    return;
  }
  EXPECT_EQ(filesUnder("out"), (Files{{"plain.txt", "p"}}));
  EXPECT_EQ(report.leftOut, Names{source() + "\\sub\\" + replaced});
  EXPECT_EQ(tree.readFile("src/sub/" + replaced), "r") << "its source stays";
  EXPECT_NE(jobSummary(report).find("\n    " + replaced + " in sub"), std::string::npos) << jobSummary(report);
}

// A mask other than "*" walks the folders and searches each: the same names are left out, or copied.
TEST(EntriesNotCopiedLister, AreLeftOutUnderAnyMask) {
  TempTree tree;
  tree.writeFile("a.txt", "a");
  if (!makeNamed(tree.native("") / "q?" / "b.txt") || !makeNamed(tree.native("") / "c*.txt")) {
    GTEST_SKIP() << "this system takes no names with * or ?";
  }
  FileLister lister;
  lister.list(tree.path("*.txt"), true);
  const std::string root = tree.path("");
  std::vector<std::string> leftOut = lister.leftOut;
  std::sort(leftOut.begin(), leftOut.end());
#ifdef _WIN32
  EXPECT_EQ(pathsOf(lister.files), (Names{root + "a.txt"}));
  EXPECT_EQ(leftOut, (Names{root + "c*.txt", root + "q?\\"}));
#else
  EXPECT_EQ(pathsOf(lister.files), (Names{root + "a.txt", root + "c*.txt", root + "q?\\b.txt"}));
  EXPECT_EQ(leftOut, Names{});
#endif
}

// An entry that is no regular file (natively a FIFO) is listed apart, so the
// job never opens it: it is counted, and named with its reason.
TEST_F(EntriesNotCopiedTest, WhatIsNoFileIsListedApartAndNeverCopied) {
  tree.writeFile("src/a.txt", "a");
  if (!PosixOnly::makeFifo(tree.native("src/pipe").string())) GTEST_SKIP() << "no FIFOs here";
  FileLister lister;
  lister.list(tree.path("src") + "\\*", true);
  EXPECT_EQ(pathsOf(lister.files), (Names{tree.path("src") + "\\a.txt"}));
  EXPECT_EQ(lister.notFiles, (Names{tree.path("src") + "\\pipe"}));
  lister.list(tree.path("src") + "\\p*", true);
  EXPECT_TRUE(lister.files.empty());
  EXPECT_EQ(lister.notFiles, (Names{tree.path("src") + "\\pipe"}));

  settle(tree.path("out"), ".", "*", true);
  EXPECT_EQ(runJob(), 0);
  EXPECT_EQ(dialog.report.listed, 2u);
  ASSERT_EQ(dialog.report.notCopied.size(), 1u);
  EXPECT_EQ(dialog.report.notCopied[0].path, source() + "\\pipe");
  EXPECT_EQ(dialog.report.notCopied[0].error, ERROR_SOURCE_NOT_A_FILE);
  EXPECT_EQ(filesUnder("out"), (Files{{"a.txt", "a"}}));
}

}  // namespace
