// The progress dialog's status line while the job works: a file whose copy
// takes a while shows how far it is, how fast and how long, a pressed Cancel
// is answered at once, and a move says how many copies it writes to disk
// before deleting sources.
//
// The Windows build writes each temporary itself and tells the progress as
// it goes, so the percentage shows under Wine too, whose CopyFileExA (8.0)
// never calls a progress routine; where no progress comes at all, the job's
// clock shows the file's size instead (FileProgressTest pins that).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <regex>

#include "app/FileProgress.h"
#include "app/JobSummary.h"
#include "app/ProgressText.h"
#include "resources/resource.h"
#include "tests/app/CopyJobFixture.h"

namespace {

using Texts = std::vector<std::string>;

constexpr std::size_t bigSize = (24u << 20) + 1;

class CopyJobStatusTest : public CopyJobFixture {
 protected:
  void TearDown() override { FileProgress::pace = saved; }

  // Every copy shows its progress at once, and each step of it.
  void showEveryStep() { FileProgress::pace = {0, 0}; }

  const FileProgress::Pace saved = FileProgress::pace;
};

// The percentages a status line showed, in order, and the texts around them.
struct Status {
  Texts before;
  std::vector<int> percents;
  Texts after;
};

// The clock's texts for a copy that tells nothing come and go with the
// machine's speed, and are left out with the "Copying:" that ends them.
Status split(const Texts& texts) {
  Status status;
  const std::regex percent(R"(Copying: (\d+)% of 24 MiB(, [0-9.]+ (bytes|kB|MB|GB)/s(, .+ left)?)?)");
  const std::regex clock(R"(Copying 24 MiB(, .+)?)");
  bool afterClock = false;
  for (const std::string& text : texts) {
    std::smatch match;
    if (std::regex_match(text, clock)) {
      afterClock = true;
      continue;
    }
    // The "Copying:" that follows the clock's text alone, when the file is done.
    if (afterClock && status.percents.empty() && text == "Copying:") {
      afterClock = false;
      continue;
    }
    if (std::regex_match(text, match, percent) && status.after.empty()) {
      status.percents.push_back(std::stoi(match[1].str()));
    } else {
      (status.percents.empty() ? status.before : status.after).push_back(text);
    }
  }
  return status;
}

struct BigFileCase {
  const char* name;
  bool deleteSources;
  Texts after;
};

class CopyJobBigFileTest : public CopyJobStatusTest, public ::testing::WithParamInterface<BigFileCase> {};

TEST_P(CopyJobBigFileTest, ShowsThePercentageRisingAndThenCopyingAgain) {
  tree.writeFile("src/big.bin", std::string(bigSize, 'x'));
  settle(tree.path("out"), ".", "*", GetParam().deleteSources);
  showEveryStep();

  runJob();

  // The file's own messages are those of any file.
  EXPECT_EQ(dialog.textsOf(0), (Texts{"Kelvane", "Kelvane (1/1)"}));
  EXPECT_EQ(dialog.barMessages(), (Texts{"range 0-1", "pos 0", "pos 0", "pos 1"}));
  EXPECT_EQ(filesUnder("out").at("big.bin").size(), bigSize);
  const Status status = split(dialog.textsOf(IDC_STATUS));
  EXPECT_EQ(status.before, (Texts{"Listing files ...", "Copying:"}));
  ASSERT_FALSE(status.percents.empty());
  for (std::size_t i = 1; i < status.percents.size(); ++i) EXPECT_LT(status.percents[i - 1], status.percents[i]);
  EXPECT_EQ(status.percents.back(), 100);
  EXPECT_EQ(status.after, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, CopyJobBigFileTest,
    ::testing::Values(BigFileCase{"Copy", false, {"Copying:"}},
                      BigFileCase{"Move", true, {"Copying:", "Writing to disk: 1 copy"}}),
    [](const ::testing::TestParamInfo<BigFileCase>& job) { return std::string(job.param.name); });

// Files that copy at once show nothing but "Copying:"; a move flushes its
// copies once at the end, which its status line says with their number, and
// the paths of the last file go, since it is not the one being written.
struct SmallFilesCase {
  const char* name;
  bool deleteSources;
  Texts status;
};

class CopyJobSmallFilesTest : public CopyJobStatusTest, public ::testing::WithParamInterface<SmallFilesCase> {};

TEST_P(CopyJobSmallFilesTest, ShowTheStatusOfTheJobOnly) {
  tree.writeFile("src/a.txt", "A");
  tree.writeFile("src/x/b.txt", "B");
  settle(tree.path("out"), ".", "*", GetParam().deleteSources);

  runJob();

  EXPECT_EQ(dialog.textsOf(IDC_STATUS), GetParam().status);
  EXPECT_EQ(filesUnder("out").size(), 2u);
  const Texts sources = dialog.textsOf(IDC_SOURCE_PATH);
  const Texts targets = dialog.textsOf(IDC_TARGET_PATH);
  ASSERT_FALSE(sources.empty());
  ASSERT_FALSE(targets.empty());
  EXPECT_EQ(sources.back().empty(), GetParam().deleteSources) << sources.back();
  EXPECT_EQ(targets.back().empty(), GetParam().deleteSources) << targets.back();
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, CopyJobSmallFilesTest,
    ::testing::Values(SmallFilesCase{"Copy", false, {"Listing files ...", "Copying:"}},
                      SmallFilesCase{"Move", true, {"Listing files ...", "Copying:", "Writing to disk: 2 copies"}}),
    [](const ::testing::TestParamInfo<SmallFilesCase>& job) { return std::string(job.param.name); });

// A move whose only copy failed has nothing to flush.
TEST_F(CopyJobStatusTest, AMoveThatCopiedNothingDoesNotWriteToDisk) {
  tree.writeFile("src/a.txt", "A");
  tree.writeFile("out/a.txt", "kept");
  tree.setReadOnly("out/a.txt", true);
  settle(tree.path("out"), ".", "*", true);

  runJob();

  EXPECT_EQ(dialog.textsOf(IDC_STATUS), (Texts{"Listing files ...", "Copying:"}));
  EXPECT_EQ(tree.readFile("src/a.txt"), "A");
  tree.setReadOnly("out/a.txt", false);
}

// Cancel pressed during a file's turn is answered on the status line before
// the file is done; during the last file nothing is left to stop, and the
// box says that the job finished anyway. Earlier, the job stops after the file.
struct CancelCase {
  const char* name;
  int pressedAt;  // during the turn of this file, counted from 1
  bool finishedAnyway;
};

class CopyJobCancelTest : public CopyJobStatusTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CopyJobCancelTest, IsAnsweredAtOnceAndTheBoxSaysWhatCameOfIt) {
  tree.writeFile("src/a.txt", "A");
  tree.writeFile("src/b.txt", "B");
  tree.writeFile("src/c.txt", "C");
  settle(tree.path("out"), ".");
  int turns = 0;
  dialog.onEvent = [&](RecordingProgressDialog& opened, const ProgressEvent& event) {
    if (event.control != IDC_SOURCE_PATH || event.message != WM_SETTEXT || event.text.empty()) return;
    if (++turns == GetParam().pressedAt) SendMessageA(opened.handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  };

  runJob();

  const Texts status = dialog.textsOf(IDC_STATUS);
  EXPECT_EQ(status, (Texts{"Listing files ...", "Copying:", stoppingAfterThisFile}));
  const JobReport& report = dialog.report;
  EXPECT_EQ(report.copied, static_cast<std::size_t>(GetParam().pressedAt));
  EXPECT_EQ(filesUnder("out").size(), report.copied);
  EXPECT_EQ(report.finishedAnyway, GetParam().finishedAnyway);
  EXPECT_EQ(report.cancelled, !GetParam().finishedAnyway);
  const std::string box = jobSummary(report);
  if (GetParam().finishedAnyway) {
    EXPECT_EQ(box.find("Cancel came during the last file, so the job finished anyway: 3 of 3 files copied"), 0u)
        << box;
    EXPECT_EQ(dialog.barMessages().back(), "pos 3");
  } else {
    EXPECT_EQ(box.find("The job was cancelled after 2 of 3 files were copied"), 0u) << box;
  }
}

INSTANTIATE_TEST_SUITE_P(Turns, CopyJobCancelTest,
                         ::testing::Values(CancelCase{"DuringTheLastFile", 3, true},
                                           CancelCase{"DuringAnEarlierFile", 2, false}),
                         [](const ::testing::TestParamInfo<CancelCase>& c) { return std::string(c.param.name); });

}  // namespace
