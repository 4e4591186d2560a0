// The progress dialog's status line while the job works: a file whose copy
// takes a while shows how far it is, and a move says when it writes its
// copies to disk before deleting sources.
//
// The Windows build writes each temporary itself and tells the progress as
// it goes, so the percentage shows under Wine too, whose CopyFileExA (8.0)
// never calls a progress routine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FileProgress.h"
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

Status split(const Texts& texts) {
  Status status;
  const std::string prefix = "Copying: ";
  const std::string suffix = "% of 24 MiB";
  for (const std::string& text : texts) {
    const bool percent = text.size() > prefix.size() + suffix.size() && text.compare(0, prefix.size(), prefix) == 0 &&
                         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (percent && status.after.empty()) {
      status.percents.push_back(std::stoi(text.substr(prefix.size())));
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
                      BigFileCase{"Move", true, {"Copying:", "Writing to disk:"}}),
    [](const ::testing::TestParamInfo<BigFileCase>& job) { return std::string(job.param.name); });

// Files that copy at once show nothing but "Copying:"; a move flushes its
// copies once at the end, which its status line says, and stays there.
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
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, CopyJobSmallFilesTest,
    ::testing::Values(SmallFilesCase{"Copy", false, {"Listing files ...", "Copying:"}},
                      SmallFilesCase{"Move", true, {"Listing files ...", "Copying:", "Writing to disk:"}}),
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

}  // namespace
