// The whole report as a file: a new file under the date and time in the
// folder it is given, never written over another, its lines ended as the
// platform's text files end them.
#include "app/ReportFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/JobSummary.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempTree.h"

namespace {

std::string withPlatformLineEnds(const std::string& text) {
  std::string ended;
  for (char c : text) ended += c == '\n' ? std::string(platformLineEnd) : std::string(1, c);
  return ended;
}

TEST(ReportFile, IsNamedForTheMomentAndANumber) {
  SYSTEMTIME time{};
  time.wYear = 2026;
  time.wMonth = 12;
  time.wDay = 8;
  time.wHour = 21;
  time.wMinute = 4;
  time.wSecond = 5;
  EXPECT_EQ(reportFileName(time, 1), "kelvane-report-2026-12-08-210405.txt");
  EXPECT_EQ(reportFileName(time, 2), "kelvane-report-2026-12-08-210405-2.txt");
}

TEST(ReportFile, HoldsTheTextWithThePlatformsLineEnds) {
  TempTree tree;
  const std::string folder = tree.path("");
  const std::string text = "headline\n\nsection:\n    Łódź\\a.txt: reason\n";
  const ReportFile file = writeReportFile(folder, text);
  ASSERT_EQ(file.error, static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(file.path.compare(0, folder.size(), folder), 0) << file.path;
  const std::string name = file.path.substr(folder.size());
  EXPECT_EQ(name.compare(0, 15, "kelvane-report-"), 0) << name;
  EXPECT_EQ(tree.readFile(name), withPlatformLineEnds(text));
}

// Names taken in the same second (another run, or anyone's file) are left
// alone: the next number is used. A moment is tried until the clock stays
// in one second for the whole try.
TEST(ReportFile, NeverWritesOverAFileOfTheSameName) {
  TempTree tree;
  const std::string folder = tree.path("");
  for (int attempt = 0; attempt < 5; ++attempt) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    tree.writeFile(reportFileName(now, 1), "someone's");
    tree.writeFile(reportFileName(now, 2), "another's");
    const ReportFile file = writeReportFile(folder, "mine\n");
    ASSERT_EQ(file.error, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(tree.readFile(reportFileName(now, 1)), "someone's");
    EXPECT_EQ(tree.readFile(reportFileName(now, 2)), "another's");
    if (file.path == folder + reportFileName(now, 3)) return;
  }
  ADD_FAILURE() << "the clock moved on during every try";
}

TEST(ReportFile, AFolderThatCannotBeWrittenGivesTheReason) {
  TempTree tree;
  const ReportFile file = writeReportFile(tree.path("missing") + "\\", "text\n");
  EXPECT_TRUE(file.path.empty());
  EXPECT_EQ(file.error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// What the program shows: a box that leaves items out names the file in the
// temporary folder that holds them all.
TEST(ReportFile, TheBoxNamesTheFileInTheTemporaryFolder) {
  TempTree tree;
  ScopedEnvironment temporary(ScopedEnvironment::temporaryFolderVariable(), tree.root().c_str());
  JobReport report;
  report.mask = "*";
  report.sourceFolder = "C:\\src\\";
  report.destinationFolder = "D:\\out\\";
  report.listed = 50;
  for (int i = 0; i < 50; ++i) report.notCopied.push_back({"C:\\src\\f" + std::to_string(i), ERROR_ACCESS_DENIED});
  const std::string box = jobMessage(report);
  // Named right below the headline, then the rest of the box.
  const std::string named = "\n\nThe whole report, every path whole and ready to copy, is in ";
  const std::size_t at = box.find(named);
  ASSERT_NE(at, std::string::npos) << box;
  const std::string summary = jobSummary(report);
  const std::size_t headline = summary.find("\n\n");
  EXPECT_EQ(box.substr(0, at), summary.substr(0, headline));
  const std::size_t end = box.find(".\n\n", at + named.size());
  ASSERT_NE(end, std::string::npos) << box;
  EXPECT_EQ(box.substr(end + 1), summary.substr(headline));
  const std::string path = box.substr(at + named.size(), end - at - named.size());
  const std::string name = path.substr(path.find("kelvane-report-"));
  EXPECT_EQ(tree.listFolder(""), std::vector<std::string>{name});
  EXPECT_EQ(tree.readFile(name), withPlatformLineEnds(wholeJobReport(report)));
  // Everything shown needs no file.
  report.notCopied.resize(2);
  EXPECT_EQ(jobMessage(report), jobSummary(report));
  EXPECT_EQ(tree.listFolder("").size(), 1u);
}

}  // namespace
