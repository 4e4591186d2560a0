// A job whose separator never passed the settings dialog: no target outside
// the destination is written, no folder is made for one, and each such file
// is reported as not copied, with its source kept, in the box's words.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/DisplayPath.h"
#include "app/JobSummary.h"
#include "app/TargetPathCheck.h"
#include "tests/app/CopyJobFixture.h"

namespace {

using Files = std::map<std::string, std::string>;
using Names = std::vector<std::string>;
using Pairs = std::map<std::string, std::string>;

class CopyJobTargetGuardTest : public CopyJobFixture {};

// "a\x.txt" with "/../../" aims one folder above the destination, "a\b\x.txt"
// two; a file at the top has no separator in its name and is copied.
TEST_F(CopyJobTargetGuardTest, ASeparatorLeadingUpWritesNothingAboveTheDestination) {
  tree.writeFile("x.txt", "two folders above");
  tree.writeFile("up/x.txt", "one folder above");
  tree.writeFile("src/x.txt", "top");
  tree.writeFile("src/a/x.txt", "in a");
  tree.writeFile("src/a/b/x.txt", "in b");
  settle(tree.path("up/dest"), "/../../", "*", true);

  EXPECT_EQ(runJob(), 0);

  EXPECT_EQ(tree.readFile("x.txt"), "two folders above");
  EXPECT_EQ(tree.readFile("up/x.txt"), "one folder above");
  EXPECT_EQ(tree.listFolder(""), (Names{"src", "up", "x.txt"}));
  EXPECT_EQ(tree.listFolder("up"), (Names{"dest", "x.txt"}));
  EXPECT_EQ(filesUnder("up/dest"), (Files{{"x.txt", "top"}}));
  EXPECT_EQ(tree.listFolder("up/dest"), (Names{"x.txt"}));
  EXPECT_EQ(filesUnder("src"), (Files{{"a/x.txt", "in a"}, {"a/b/x.txt", "in b"}}));

  const std::string s = source() + "\\";
  const std::string o = tree.path("up/dest") + "\\";
  const JobReport& report = dialog.report;
  EXPECT_EQ(report.copied, 1u);
  EXPECT_EQ(report.deleted, 1u);
  ASSERT_EQ(report.notCopied.size(), 2u);
  Pairs refused;
  for (const JobReport::Problem& problem : report.notCopied) refused[problem.path] = errorText(problem.error);
  const std::string reason = "its target would lie outside the destination folder";
  EXPECT_EQ(refused, (Pairs{{s + "a\\x.txt", reason}, {s + "a\\b\\x.txt", reason}}));
  EXPECT_EQ(report.notCopied[0].error, ERROR_TARGET_OUTSIDE_DESTINATION);
  EXPECT_TRUE(report.kept.empty());

  // Each file is shown with the target it was meant for, and moves the bar.
  const auto shownList = shownPairs();
  EXPECT_EQ(Pairs(shownList.begin(), shownList.end()),
            (Pairs{{displayPath(s + "x.txt"), displayPath(o + "x.txt")},
                   {displayPath(s + "a\\x.txt"), displayPath(o + "a\\..\\..\\x.txt")},
                   {displayPath(s + "a\\b\\x.txt"), displayPath(o + "a\\..\\..\\b\\..\\..\\x.txt")}}));
  EXPECT_EQ(dialog.barMessages(), (Names{"range 0-3", "pos 0", "pos 0", "pos 1", "pos 2", "pos 3"}));

  const std::string box = jobSummary(report);
  EXPECT_EQ(box.find("1 of 3 files copied from "), 0u) << box;
  EXPECT_NE(box.find("; 1 source file deleted.\n\n2 files could not be copied:"), std::string::npos) << box;
  EXPECT_NE(box.find("\n    2 files have their targets outside the destination folder: " + displayPath("a\\x.txt") +
                     ", " + displayPath("a\\b\\x.txt")),
            std::string::npos)
      << box;
}

struct GuardCase {
  const char* separator;
  const char* posixFolder;  // the folder the file lands in natively, or nullptr
};

void PrintTo(const GuardCase& c, std::ostream* out) { *out << "[" << c.separator << "]"; }

class CopyJobTargetGuardRulesTest : public CopyJobFixture, public ::testing::WithParamInterface<GuardCase> {};

// What each build resolves as the folder itself or its parent is refused;
// what POSIX keeps as a name of its own is a folder there.
TEST_P(CopyJobTargetGuardRulesTest, EachBuildRefusesWhatItsPlatformResolvesAsAFolderOfThePath) {
  const GuardCase& c = GetParam();
  tree.writeFile("src/a/x.txt", "x");
  settle(tree.path("out"), c.separator);

  runJob();

  EXPECT_EQ(filesUnder("src"), (Files{{"a/x.txt", "x"}}));
  EXPECT_EQ(tree.listFolder(""), (Names{"out", "src"}));
  if (buildPathRules == PathRules::windows || c.posixFolder == nullptr) {
    EXPECT_EQ(tree.listFolder("out"), Names{});
    ASSERT_EQ(dialog.report.notCopied.size(), 1u);
    EXPECT_EQ(dialog.report.notCopied[0].error, ERROR_TARGET_OUTSIDE_DESTINATION);
  } else {
    EXPECT_EQ(filesUnder("out"), (Files{{std::string("a/") + c.posixFolder + "/x.txt", "x"}}));
    EXPECT_TRUE(dialog.report.notCopied.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, CopyJobTargetGuardRulesTest,
                         ::testing::Values(GuardCase{"/../", nullptr}, GuardCase{"\\..\\", nullptr},
                                           GuardCase{"\\.\\", nullptr},
                                           GuardCase{"/./", nullptr}, GuardCase{"/. /", ". "},
                                           GuardCase{"/.. /", ".. "}, GuardCase{"/ /", " "}));

}  // namespace
