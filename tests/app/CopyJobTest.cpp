#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/DisplayPath.h"
#include "resources/resource.h"
#include "tests/app/CopyJobFixture.h"
#include "tests/support/FileLink.h"

namespace {

using Files = std::map<std::string, std::string>;
using Texts = std::vector<std::string>;

class CopyJobTest : public CopyJobFixture {
 protected:
  void writeThreeLevels() {
    tree.writeFile("src/a.txt", "A");
    tree.writeFile("src/x/b.txt", "B");
    tree.writeFile("src/x/y/c.txt", "C");
  }
};

struct SeparatorCase {
  const char* separator;
  Files expected;
};

class CopyJobSeparatorTest : public CopyJobTest, public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(CopyJobSeparatorTest, FlattensOrRecreatesTheTree) {
  writeThreeLevels();
  settle(tree.path("out"), GetParam().separator);

  EXPECT_EQ(runJob(), 0);

  EXPECT_EQ(filesUnder("out"), GetParam().expected);
  EXPECT_EQ(filesUnder("src"), (Files{{"a.txt", "A"}, {"x/b.txt", "B"}, {"x/y/c.txt", "C"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Separators, CopyJobSeparatorTest,
    ::testing::Values(SeparatorCase{".", {{"a.txt", "A"}, {"x.b.txt", "B"}, {"x.y.c.txt", "C"}}},
                      SeparatorCase{"/", {{"a.txt", "A"}, {"x/b.txt", "B"}, {"x/y/c.txt", "C"}}},
                      SeparatorCase{"\\", {{"a.txt", "A"}, {"x/b.txt", "B"}, {"x/y/c.txt", "C"}}},
                      // a folder "x-" under the destination, the file arriving there as "-b.txt"
                      SeparatorCase{"-/-", {{"a.txt", "A"}, {"x-/-b.txt", "B"}, {"x-/-y-/-c.txt", "C"}}},
                      SeparatorCase{"", {{"a.txt", "A"}, {"xb.txt", "B"}, {"xyc.txt", "C"}}}));

struct MaskCase {
  const char* mask;
  Files expected;
};

class CopyJobMaskTest : public CopyJobTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(CopyJobMaskTest, CopiesOnlyMatchingFiles) {
  tree.writeFile("src/a.txt", "a");
  tree.writeFile("src/b.log", "b");
  tree.writeFile("src/x/c.txt", "c");
  tree.writeFile("src/x/d.LOG", "d");
  tree.makeFolder("src/folder.txt");
  settle(tree.path("out"), ".", GetParam().mask);

  runJob();

  EXPECT_EQ(filesUnder("out"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, CopyJobMaskTest,
    ::testing::Values(MaskCase{"*.txt", {{"a.txt", "a"}, {"x.c.txt", "c"}}},
                      MaskCase{"*.log", {{"b.log", "b"}, {"x.d.LOG", "d"}}},
                      MaskCase{"b*", {{"b.log", "b"}}},
                      // an empty mask lists with "*"
                      MaskCase{"", {{"a.txt", "a"}, {"b.log", "b"}, {"x.c.txt", "c"}, {"x.d.LOG", "d"}}}));

// Windows and Wine also match a mask against 8.3 short names, so "*.htm"
// finds page.html as PAGE~XYZ.HTM: the job takes, and with deletion moves,
// only the files whose long names match.
TEST_F(CopyJobTest, AMaskTakesFilesByTheirLongNamesOnly) {
  tree.writeFile("src/page.html", "long");
  tree.writeFile("src/page.htm", "short");
  tree.writeFile("src/x/index.html", "deep");
  settle(tree.path("out"), ".", "*.htm", true);

  EXPECT_EQ(runJob(), 0);

  EXPECT_EQ(filesUnder("out"), (Files{{"page.htm", "short"}}));
  EXPECT_EQ(filesUnder("src"), (Files{{"page.html", "long"}, {"x/index.html", "deep"}}));
  EXPECT_EQ(dialog.report.listed, 1u);
}

// A folder link in the source is not followed, and the report says so.
TEST_F(CopyJobTest, AFolderLinkIsNotFollowedAndIsReported) {
  tree.writeFile("elsewhere/far.txt", "far");
  tree.writeFile("src/near.txt", "near");
  if (!FileLink::make("../elsewhere", tree.native("src/link"))) GTEST_SKIP() << "no symbolic links can be made here";
  settle(tree.path("out"), ".");

  const int result = runJob();
  const Files copied = filesUnder("out");
  FileLink::removeTreeFromHost(tree.native("src"));

  EXPECT_EQ(result, 0);
  EXPECT_EQ(copied, (Files{{"near.txt", "near"}}));
  EXPECT_EQ(dialog.report.linksNotFollowed, Texts{source() + "\\link"});
  EXPECT_EQ(dialog.report.copied, 1u);
}

TEST_F(CopyJobTest, OverwritesATargetThatExistedBefore) {
  tree.writeFile("src/a.txt", "new");
  tree.writeFile("out/a.txt", "old contents");
  settle(tree.path("out"), ".");

  runJob();

  EXPECT_EQ(filesUnder("out"), (Files{{"a.txt", "new"}}));
}

TEST_F(CopyJobTest, DeletesAReadOnlySourceAfterResettingIt) {
  tree.writeFile("src/a.txt", "kept in the copy");
  tree.setReadOnly("src/a.txt", true);
  settle(tree.path("out"), ".", "*", true);

  runJob();

  EXPECT_EQ(filesUnder("out"), (Files{{"a.txt", "kept in the copy"}}));
  EXPECT_FALSE(tree.exists("src/a.txt"));
  // The attribute lifted where the flush needed write access is back on the copy.
  const DWORD attributes = GetFileAttributesA(tree.path("out/a.txt").c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u);
}

TEST_F(CopyJobTest, DeletesEachCopiedSource) {
  writeThreeLevels();
  settle(tree.path("out"), "/", "*", true);

  runJob();

  EXPECT_EQ(filesUnder("out"), (Files{{"a.txt", "A"}, {"x/b.txt", "B"}, {"x/y/c.txt", "C"}}));
  EXPECT_EQ(filesUnder("src"), Files{});
  // Only files go; the folders stay.
  EXPECT_TRUE(tree.isFolder("src/x/y"));
}

// A target that cannot be written, here a folder under the target's name.
TEST_F(CopyJobTest, AFailedCopyKeepsItsSourceAndTheJobGoesOn) {
  tree.writeFile("src/a.txt", "a");
  tree.writeFile("src/b.txt", "b");
  tree.writeFile("src/c.txt", "c");
  tree.makeFolder("out/b.txt");
  settle(tree.path("out"), ".", "*", true);

  runJob();

  EXPECT_EQ(filesUnder("src"), (Files{{"b.txt", "b"}}));
  EXPECT_EQ(filesUnder("out"), (Files{{"a.txt", "a"}, {"c.txt", "c"}}));
  EXPECT_TRUE(tree.isFolder("out/b.txt"));
  EXPECT_EQ(dialog.textsOf(0), (Texts{"Kelvane", "Kelvane (1/3)", "Kelvane (2/3)", "Kelvane (3/3)"}));
  EXPECT_EQ(dialog.barMessages(), (Texts{"range 0-3", "pos 0", "pos 0", "pos 1", "pos 2", "pos 3"}));
}

// CopyFileA is documented to refuse a read-only target with ERROR_ACCESS_DENIED,
// and the job keeps that rule on both builds.
TEST_F(CopyJobTest, AReadOnlyTargetIsNotReplacedAndKeepsTheSource) {
  tree.writeFile("src/a.txt", "a");
  tree.writeFile("out/a.txt", "read-only target");
  tree.setReadOnly("out/a.txt", true);
  settle(tree.path("out"), ".", "*", true);

  runJob();

  EXPECT_EQ(filesUnder("src"), (Files{{"a.txt", "a"}}));
  EXPECT_EQ(filesUnder("out"), (Files{{"a.txt", "read-only target"}}));
  tree.setReadOnly("out/a.txt", false);
}

// A move of a read-only source that was stopped after its copy was placed
// left that copy read-only like the source: run again, the move takes it as
// the source's copy and lets the source go. A read-only file that differs in
// its bytes or its time is still refused.
struct ReadOnlyTargetCase {
  const char* what;
  const char* bytes;  // the read-only target's
  bool sameTime;
  bool taken;
};

class AReadOnlyTarget : public CopyJobFixture, public ::testing::WithParamInterface<ReadOnlyTargetCase> {};

TEST_P(AReadOnlyTarget, ThatIsTheSourcesEarlierCopyIsTakenAsItsCopy) {
  const ReadOnlyTargetCase& c = GetParam();
  tree.writeFile("src/a.txt", "moved");
  tree.writeFile("out/a.txt", c.bytes);
  const auto sourceTime = std::filesystem::last_write_time(tree.native("src/a.txt"));
  std::filesystem::last_write_time(tree.native("out/a.txt"),
                                   c.sameTime ? sourceTime : sourceTime - std::chrono::hours(24));
  tree.setReadOnly("src/a.txt", true);
  tree.setReadOnly("out/a.txt", true);
  settle(tree.path("out"), ".", "*", true);

  runJob();

  EXPECT_EQ(filesUnder("out"), (Files{{"a.txt", c.bytes}}));
  EXPECT_EQ(tree.exists("src/a.txt"), !c.taken);
  EXPECT_EQ(dialog.report.copied, c.taken ? 1u : 0u);
  EXPECT_EQ(dialog.report.notCopied.size(), c.taken ? 0u : 1u);
  if (!c.taken) tree.setReadOnly("src/a.txt", false);
  tree.setReadOnly("out/a.txt", false);
}

INSTANTIATE_TEST_SUITE_P(Rows, AReadOnlyTarget,
                         ::testing::Values(ReadOnlyTargetCase{"theEarlierCopy", "moved", true, true},
                                           ReadOnlyTargetCase{"otherBytesOfTheSameSizeAndTime", "MOVED", true, false},
                                           ReadOnlyTargetCase{"theSameBytesAtAnotherTime", "moved", false, false}),
                         [](const ::testing::TestParamInfo<ReadOnlyTargetCase>& row) { return row.param.what; });

TEST_F(CopyJobTest, ASourceRemovedAfterTheListingIsSkipped) {
  tree.writeFile("src/a.txt", "a");
  tree.writeFile("src/x/b.txt", "b");
  settle(tree.path("out"), ".", "*", true);
  std::filesystem::path removed = tree.native("src/a.txt");
  dialog.onEvent = [&](RecordingProgressDialog&, const ProgressEvent& event) {
    if (event.control == 0 && event.text == "Kelvane (1/2)") std::filesystem::remove(removed);
  };

  runJob();

  EXPECT_EQ(filesUnder("out"), (Files{{"x.b.txt", "b"}}));
  EXPECT_EQ(filesUnder("src"), Files{});
  EXPECT_EQ(dialog.barMessages(), (Texts{"range 0-2", "pos 0", "pos 0", "pos 1", "pos 2"}));
}

// The job makes each destination folder once; another program removes one
// after the first file landed in it (the second file's target path on the
// screen is that moment). The second copy finds no folder, makes the chain
// again and is tried once more: it arrives, and nothing is reported missing
// that the job could put back.
TEST_F(CopyJobTest, AFolderRemovedDuringTheJobIsMadeAgainForTheNextFile) {
  tree.writeFile("src/d/e/a.txt", "A");
  tree.writeFile("src/d/e/b.txt", "B");
  settle(tree.path("out"), "\\", "*", true);
  const std::filesystem::path folder = tree.native("out/d");
  dialog.onEvent = [&](RecordingProgressDialog&, const ProgressEvent& event) {
    if (event.control == IDC_TARGET_PATH && event.text.find("b.txt") != std::string::npos) {
      std::filesystem::remove_all(folder);
    }
  };

  runJob();

  EXPECT_EQ(filesUnder("out"), (Files{{"d/e/b.txt", "B"}}));
  EXPECT_EQ(dialog.report.copied, 2u);
  EXPECT_TRUE(dialog.report.notCopied.empty());
  // a.txt's copy went with the folder before the job made it durable: the
  // flush finds no copy, so that source stays. b.txt's went.
  EXPECT_EQ(filesUnder("src"), (Files{{"d/e/a.txt", "A"}}));
}

TEST_F(CopyJobTest, ZeroFilesStillCreateTheDestinationAndEndTheDialog) {
  tree.writeFile("src/a.txt", "a");
  settle(tree.path("out/deeper/still"), ".", "*.none");

  EXPECT_EQ(runJob(), 0);

  EXPECT_TRUE(tree.isFolder("out/deeper/still"));
  EXPECT_EQ(dialog.textsOf(0), (Texts{"Kelvane"}));
  EXPECT_EQ(dialog.textsOf(IDC_STATUS), (Texts{"Listing files ...", "Copying:"}));
  EXPECT_EQ(dialog.barMessages(), (Texts{"range 0-0", "pos 0", "pos 0"}));
}

TEST_F(CopyJobTest, CancelDuringTheListingCopiesNothingButSetsUp) {
  writeThreeLevels();
  settle(tree.path("out"), ".", "*", true);
  // The worker is listing now: it cannot reach the set-up before this
  // thread serves its messages again.
  dialog.afterInit = [](RecordingProgressDialog& opened) {
    SendMessageA(opened.handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  };

  EXPECT_EQ(runJob(), 0);

  EXPECT_TRUE(tree.isFolder("out"));
  EXPECT_EQ(filesUnder("out"), Files{});
  EXPECT_EQ(filesUnder("src").size(), 3u);
  EXPECT_EQ(dialog.textsOf(IDC_STATUS), (Texts{"Listing files ...", "Copying:"}));
  EXPECT_EQ(dialog.textsOf(0), (Texts{"Kelvane"}));
  EXPECT_EQ(dialog.barMessages(), (Texts{"range 0-3", "pos 0"}));
}

TEST_F(CopyJobTest, CancelDuringACopyFinishesThatFileOnly) {
  writeThreeLevels();
  settle(tree.path("out"), ".", "*", true);
  dialog.onEvent = [](RecordingProgressDialog& opened, const ProgressEvent& event) {
    if (event.control == 0 && event.text == "Kelvane (1/3)") {
      SendMessageA(opened.handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
  };

  runJob();

  EXPECT_EQ(filesUnder("out"), (Files{{"a.txt", "A"}}));
  EXPECT_EQ(filesUnder("src"), (Files{{"x/b.txt", "B"}, {"x/y/c.txt", "C"}}));
  EXPECT_EQ(dialog.textsOf(0), (Texts{"Kelvane", "Kelvane (1/3)"}));
  // Left at the finished file's index, not filled.
  EXPECT_EQ(dialog.barMessages(), (Texts{"range 0-3", "pos 0", "pos 0"}));
}

std::vector<std::string> describe(const std::vector<ProgressEvent>& events) {
  std::vector<std::string> lines;
  for (const ProgressEvent& event : events) {
    std::string value = event.text;
    if (event.message == PBM_SETRANGE32) value = "range " + std::to_string(event.wParam) + "-" + std::to_string(event.lParam);
    if (event.message == PBM_SETPOS) value = "pos " + std::to_string(event.wParam);
    lines.push_back(std::to_string(event.control) + " " + value);
  }
  return lines;
}

// The source prefix gets one backslash whether or not the folder has one.
class CopyJobProgressTest : public CopyJobTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CopyJobProgressTest, ShowsEveryFileInOrder) {
  writeThreeLevels();
  settle(tree.path("out"), ".");
  const std::string s = source() + "\\";
  copyApp.settings.source = source() + GetParam();
  const std::string o = tree.path("out") + "\\";

  runJob();

  EXPECT_EQ(describe(dialog.events),
            (Texts{"0 Kelvane", "1031 Listing files ...", "1035 ", "1036 ",
                   "1031 Copying:", "1035 From:", "1036 To:", "1029 range 0-3", "1029 pos 0",
                   "0 Kelvane (1/3)", "1033 " + displayPath(s + "a.txt"), "1034 " + displayPath(o + "a.txt"),
                   "1029 pos 0", "0 Kelvane (2/3)", "1033 " + displayPath(s + "x\\b.txt"),
                   "1034 " + displayPath(o + "x.b.txt"), "1029 pos 1", "0 Kelvane (3/3)",
                   "1033 " + displayPath(s + "x\\y\\c.txt"), "1034 " + displayPath(o + "x.y.c.txt"), "1029 pos 2",
                   "1029 pos 3"}));
}

INSTANTIATE_TEST_SUITE_P(SourceForms, CopyJobProgressTest, ::testing::Values("", "\\"));

TEST_F(CopyJobTest, ARelativeDestinationLiesInTheSourceFolder) {
  tree.writeFile("src/x/a.txt", "a");
  settle("out", ".");

  runJob();

  EXPECT_EQ(filesUnder("src/out"), (Files{{"x.a.txt", "a"}}));
  EXPECT_EQ(dialog.textsOf(IDC_TARGET_PATH), (Texts{displayPath("out\\x.a.txt")}));
}

// What an earlier job left in the destination is copied again under the
// folder's name; what this job writes there is not, for the list is complete
// before the first copy.
TEST_F(CopyJobTest, ADestinationInsideTheSourceCopiesOnlyWhatWasThereBefore) {
  tree.writeFile("src/out/a.txt", "from an earlier job");
  tree.writeFile("src/b.txt", "b");
  settle(source() + "\\out", ".");

  runJob();

  EXPECT_EQ(filesUnder("src/out"), (Files{{"a.txt", "from an earlier job"},
                                          {"b.txt", "b"},
                                          {"out.a.txt", "from an earlier job"}}));
}

}  // namespace
