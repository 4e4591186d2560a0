// The account after a job: nothing when every listed file was copied (and
// deleted when asked), else one information box that says what happened.
#include "app/JobSummary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CopyApp.h"
#include "framework/EntryPoint.h"
#include "resources/resource.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxView.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/ScopedCurrentDirectory.h"
#include "tests/support/TempTree.h"
#include "tests/app/ProgramState.h"

namespace {

JobReport allCopied(std::size_t files) {
  JobReport report;
  report.mask = "*";
  report.sourceFolder = "C:\\src\\";
  report.listed = files;
  report.copied = files;
  return report;
}

TEST(JobSummaryText, SaysWhatHappenedOrNothingWhenAllWentAsAsked) {
  struct Case {
    const char* name;
    JobReport report;
    std::string text;
  };
  std::vector<Case> cases;
  cases.push_back({"all copied", allCopied(3), ""});
  JobReport moved = allCopied(2);
  moved.deleteSources = true;
  moved.deleted = 2;
  cases.push_back({"all moved", moved, ""});

  JobReport nothing = allCopied(0);
  nothing.mask = "*.jpg";
  cases.push_back({"nothing matched", nothing, "No file matching *.jpg was found in C:\\src\\ or its sub-folders."});

  JobReport cancelled = allCopied(18);
  cancelled.copied = 3;
  cancelled.cancelled = true;
  cases.push_back({"cancelled", cancelled, "The job was cancelled after 3 of 18 files were copied."});

  JobReport failed = allCopied(18);
  failed.copied = 14;
  failed.deleteSources = true;
  failed.deleted = 13;
  failed.notCopied = {{"C:\\src\\a.txt", ERROR_ACCESS_DENIED}, {"C:\\src\\b\\c.txt", ERROR_DISK_FULL}};
  failed.kept = {{"C:\\src\\d.txt", JobReport::KeptBecause::changedDuringJob, 0}};
  cases.push_back({"failures and a kept source", failed,
                   "14 of 18 files copied, 13 source files deleted.\n\n"
                   "2 files could not be copied:\n"
                   "    C:\\src\\a.txt: " + errorText(ERROR_ACCESS_DENIED) + "\n"
                   "    C:\\src\\b\\c.txt: " + errorText(ERROR_DISK_FULL) + "\n\n"
                   "1 source file was copied but not deleted:\n"
                   "    C:\\src\\d.txt: it changed while the job ran"});

  JobReport skipped = allCopied(1);
  skipped.skippedFolders = {{"C:\\src\\private\\", ERROR_ACCESS_DENIED}};
  skipped.renamed = {{"C:\\src\\a\\b.txt", "D:\\out\\a.b (2).txt"}};
  cases.push_back({"a skipped folder and a clash", skipped,
                   "1 of 1 file copied.\n\n"
                   "1 file got a numbered name, because another file had its name:\n"
                   "    C:\\src\\a\\b.txt as D:\\out\\a.b (2).txt\n\n"
                   "1 folder could not be searched, so nothing in it was copied:\n"
                   "    C:\\src\\private\\: " + errorText(ERROR_ACCESS_DENIED)});

  // Links left alone are the only remark, and still worth the box.
  JobReport oneLink = allCopied(4);
  oneLink.linksNotFollowed = {"C:\\src\\backup"};
  cases.push_back({"a folder link", oneLink,
                   "4 of 4 files copied.\n\n"
                   "1 folder link was not followed, so nothing in it was copied:\n"
                   "    C:\\src\\backup"});
  JobReport links = allCopied(0);
  links.mask = "*.txt";
  links.linksNotFollowed = {"C:\\src\\a\\up", "C:\\src\\mnt"};
  links.skippedFolders = {{"C:\\src\\private\\", ERROR_ACCESS_DENIED}};
  cases.push_back({"folder links after a skipped folder", links,
                   "No file matching *.txt was found in C:\\src\\ or its sub-folders.\n\n"
                   "1 folder could not be searched, so nothing in it was copied:\n"
                   "    C:\\src\\private\\: " + errorText(ERROR_ACCESS_DENIED) + "\n\n"
                   "2 folder links were not followed, so nothing in them was copied:\n"
                   "    C:\\src\\a\\up\n"
                   "    C:\\src\\mnt"});

  JobReport many = allCopied(25);
  many.copied = 13;
  for (int i = 0; i < 12; ++i) many.notCopied.push_back({"f" + std::to_string(i), ERROR_FILE_NOT_FOUND});
  std::string manyText = "13 of 25 files copied.\n\n12 files could not be copied:";
  for (int i = 0; i < 10; ++i) manyText += "\n    f" + std::to_string(i) + ": " + errorText(ERROR_FILE_NOT_FOUND);
  manyText += "\n    and 2 more";
  cases.push_back({"more than ten", many, manyText});

  for (const Case& c : cases) EXPECT_EQ(jobSummary(c.report), c.text) << c.name;
}

TEST(JobSummaryText, ReasonsAreTheSystemsWordsOnOneLine) {
  const std::string text = errorText(ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  EXPECT_NE(text.back(), '.');
  EXPECT_NE(errorText(ERROR_FILE_NOT_FOUND), errorText(ERROR_ACCESS_DENIED));
}

// Through the whole program: the settings confirmed, the job run, and the
// box the user then gets (or none).
class JobSummaryRun : public ::testing::Test {
 protected:
  JobSummaryRun() : inTree(tree.native("")) {
    tree.makeFolder("out");
    copyApp.settings = JobSettings{};
    copyApp.settings.separator = ".";
  }

  // Runs the program, confirming the settings for the tree's src and out
  // with the mask; `then` goes on once the settings dialog is gone.
  void runProgram(const std::string& mask, const DialogDriver::Script& then) {
    DialogDriver driver([&](DialogDriver& d) {
      d.waitFor(WindowQuery::dialog("Kelvane").withControl(IDC_SOURCE_EDIT));
      d.setText(IDC_SOURCE_EDIT, tree.path("src"));
      d.setText(IDC_DESTINATION_EDIT, tree.path("out"));
      d.setText(IDC_MASK_EDIT, mask);
      d.press(IDOK);
      d.waitGone();
      then(d);
    });
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL), 0);
    driver.finish();
  }

  // The summary box's text, when `expected` says one comes; "" otherwise.
  std::string run(const std::string& mask) {
    std::string shown;
    runProgram(mask, [&](DialogDriver& d) {
      if (!expected.empty()) shown = d.answerMessageBox("Kelvane", expected, IDOK);
    });
    return shown;
  }

  // Whatever the next box says, answered with OK.
  static std::string readBox(DialogDriver& d) {
    d.waitFor(WindowQuery::messageBox("Kelvane"));
    const std::string shown = MessageBoxView::message(d.window());
    d.answerMessageBox("Kelvane", shown, IDOK);
    return shown;
  }

  ProgramState program;
  TempTree tree;
  std::string expected;

 private:
  ScopedCurrentDirectory inTree;
};

TEST_F(JobSummaryRun, AJobThatDidEverythingShowsNoBox) {
  tree.writeFile("src/a.txt", "a");
  tree.writeFile("src/sub/b.txt", "b");
  run("*");
  EXPECT_EQ(tree.readFile("out/sub.b.txt"), "b");
}

TEST_F(JobSummaryRun, NothingMatchedSaysWhichMaskInWhichFolder) {
  tree.writeFile("src/a.txt", "a");
  expected = "No file matching *.jpg was found in " + tree.path("src") + "\\ or its sub-folders.";
  EXPECT_EQ(run("*.jpg"), expected);
}

TEST_F(JobSummaryRun, ANumberedNameAndAFailedCopyAreNamed) {
  tree.writeFile("src/a.b.txt", "top");
  tree.writeFile("src/a/b.txt", "nested");
  tree.writeFile("src/c.txt", "c");
  tree.makeFolder("out/c.txt");
  const std::string src = tree.path("src") + "\\";
  // The program names the destination in full before it switches folders.
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(tree.path("out").c_str(), MAX_PATH, full, nullptr);
  ASSERT_GT(length, 0u);
  const std::string out = std::string(full, length) + "\\";
  expected = "2 of 3 files copied.\n\n"
             "1 file could not be copied:\n"
             "    " + src + "c.txt: " + errorText(ERROR_ACCESS_DENIED) + "\n\n"
             "1 file got a numbered name, because another file had its name:\n"
             "    " + src + "a\\b.txt as " + out + "a.b (2).txt";
  EXPECT_EQ(run("*"), expected);
}

// A flattened name longer than a file system takes, and (natively) a source
// that is no regular file: each is named with the system's reason.
TEST_F(JobSummaryRun, ACopyTheFileSystemRefusesIsNamedWithItsReason) {
  const std::string deep(120, 'd');
  const std::string name(150, 'n');
  tree.writeFile("src/ok.txt", "fine");
  tree.writeFile("src/" + deep + "/" + name + ".txt", "its flattened name is too long");
  std::vector<std::string> refused = {tree.path("src") + "\\" + deep + "\\" + name + ".txt"};
  if (PosixOnly::makeFifo(tree.native("src/pipe").string())) refused.push_back(tree.path("src") + "\\pipe");
  const std::string box = "1 of " + std::to_string(refused.size() + 1) + " files copied.\n\n" +
                          std::to_string(refused.size()) + " file" + (refused.size() == 1 ? "" : "s") +
                          " could not be copied:";
  // The reasons are the platform's own words, whichever error each gave.
  std::string shown;
  runProgram("*", [&](DialogDriver& d) { shown = readBox(d); });
  EXPECT_EQ(shown.substr(0, box.size()), box);
  for (const std::string& path : refused) {
    const std::size_t at = shown.find("\n    " + path + ": ");
    ASSERT_NE(at, std::string::npos) << path << " is not named in:\n" << shown;
    const std::size_t reason = at + 7 + path.size();
    EXPECT_GT(shown.find('\n', reason) == std::string::npos ? shown.size() - reason : shown.find('\n', reason) - reason,
              3u) << "no reason for " << path;
  }
  EXPECT_EQ(tree.readFile("out/ok.txt"), "fine");
}

// Cancel while the job copies: the box says how far it came, and that many
// files are in the destination.
TEST_F(JobSummaryRun, ACancelledJobSaysHowManyFilesWereCopied) {
  const int files = 3000;
  for (int i = 0; i < files; ++i) tree.writeFile("src/d" + std::to_string(i / 500) + "/f" + std::to_string(i), "x");
  std::string shown;
  runProgram("*", [&](DialogDriver& d) {
    d.waitFor(WindowQuery::dialog("Kelvane").withControl(IDC_PROGRESS_BAR));
    d.press(IDCANCEL);
    d.waitGone();
    shown = readBox(d);
  });
  std::size_t copied = 0;
  for (const auto& entry : std::filesystem::directory_iterator(tree.native("out"))) copied += entry.is_regular_file();
  EXPECT_LT(copied, static_cast<std::size_t>(files));
  EXPECT_EQ(shown, "The job was cancelled after " + std::to_string(copied) + " of " + std::to_string(files) +
                       " files were copied.");
}

}  // namespace
