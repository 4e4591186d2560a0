// The account after a job: nothing when every listed file was copied (and
// deleted when asked), else one information box that says what happened.
#include "app/JobSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CopyApp.h"
#include "app/DisplayPath.h"
#include "app/NotCopiedReason.h"
#include "app/StringTools.h"
#include "app/TargetPathCheck.h"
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
  report.destinationFolder = "D:\\out\\";
  report.listed = files;
  report.copied = files;
  return report;
}

// The headline names both folders once, in the platform's separator.
std::string fromTo(const char* source = "C:\\src", const char* destination = "D:\\out") {
  return " from " + displayPath(source) + " to " + displayPath(destination);
}

std::string line(const std::string& path, const std::string& rest) { return "\n    " + displayPath(path) + rest; }

// The box's line for the files (or folders) of one reason.
std::string reasonLine(const std::string& reason, const std::string& names) { return "\n    " + reason + ": " + names; }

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
  cases.push_back({"nothing matched", nothing,
                   "No file matching *.jpg was found in " + displayPath("C:\\src") + " or its sub-folders."});

  JobReport cancelled = allCopied(18);
  cancelled.copied = 3;
  cancelled.cancelled = true;
  cases.push_back({"cancelled", cancelled, "The job was cancelled after 3 of 18 files were copied" + fromTo() + "."});

  JobReport failed = allCopied(18);
  failed.copied = 14;
  failed.deleteSources = true;
  failed.deleted = 13;
  failed.notCopied = {{"C:\\src\\a.txt", ERROR_ACCESS_DENIED}, {"C:\\src\\b\\c.txt", ERROR_DISK_FULL}};
  failed.kept = {{"C:\\src\\d.txt", JobReport::KeptBecause::changedDuringJob, 0}};
  cases.push_back({"failures and a kept source", failed,
                   "14 of 18 files copied" + fromTo() + "; 13 source files deleted.\n\n"
                   "2 files could not be copied:" +
                       reasonLine(errorText(ERROR_ACCESS_DENIED) + " (1 file)", "a.txt") +
                       reasonLine(errorText(ERROR_DISK_FULL) + " (1 file)", displayPath("b\\c.txt")) +
                       "\n\n"
                       "1 source file was copied but not deleted:" +
                       reasonLine("1 file changed while the job ran", "d.txt")});

  JobReport oneDeleted = allCopied(2);
  oneDeleted.deleteSources = true;
  oneDeleted.deleted = 1;
  oneDeleted.kept = {{"C:\\src\\x\\a.txt", JobReport::KeptBecause::ownTarget, 0}};
  cases.push_back({"one deleted, one its own target", oneDeleted,
                   "2 of 2 files copied" + fromTo() + "; 1 source file deleted.\n\n"
                   "1 source file was copied but not deleted:" +
                       reasonLine("1 file already is its own target, because the destination is the source folder again",
                                  displayPath("x\\a.txt"))});

  JobReport skipped = allCopied(1);
  skipped.skippedFolders = {{"C:\\src\\private\\", ERROR_ACCESS_DENIED}};
  skipped.renamed = {{"C:\\src\\a\\b.txt", "D:\\out\\a.b (2).txt"}};
  cases.push_back({"a skipped folder and a clash", skipped,
                   "1 of 1 file copied" + fromTo() + ".\n\n"
                   "1 file got a numbered name, because another file had its name:" +
                       line("a\\b.txt", " as a.b (2).txt") +
                       "\n\n"
                       "1 folder could not be searched, so nothing in it was copied:" +
                       reasonLine(errorText(ERROR_ACCESS_DENIED) + " (1 folder)", displayPath("private\\"))});

  // Links left alone are the only remark, and still worth the box.
  JobReport oneLink = allCopied(4);
  oneLink.linksNotFollowed = {"C:\\src\\backup", "C:\\src\\a\\up"};
  cases.push_back({"folder links", oneLink,
                   "4 of 4 files copied" + fromTo() + ".\n\n"
                   "2 folder links were not followed, so nothing in them was copied:" + line("backup", "") +
                       line("a\\up", "")});

  // A stopped job's temporary that nothing could prove a job's is the only
  // remark, and still worth the box: the user has to remove it.
  JobReport stray = allCopied(2);
  stray.strayTemporaries = {"D:\\out\\.~copy-1f-3", "D:\\out\\a\\.~copy-1f-4"};
  cases.push_back({"temporaries left by a stopped job", stray,
                   "2 of 2 files copied" + fromTo() + ".\n\n"
                   "2 temporary files of a copy could not be told from a user's file, so they stay:" +
                       line(".~copy-1f-3", " (left by a stopped job: remove it yourself)") +
                       line("a\\.~copy-1f-4", " (left by a stopped job: remove it yourself)")});

  // Copies under their names that never reached the disk are no copies a user can count on.
  JobReport unflushed = allCopied(70);
  unflushed.deleteSources = true;
  for (int i = 0; i < 70; ++i) {
    unflushed.kept.push_back(
        {"C:\\src\\f" + std::to_string(i), JobReport::KeptBecause::copyNotFlushed, ERROR_DISK_FULL});
  }
  const std::string unflushedText = jobSummary(unflushed);
  EXPECT_EQ(unflushedText.substr(0, unflushedText.find('\n')),
            "70 of 70 files copied" + fromTo() +
                ", but none of them could be written to disk; 0 source files deleted.");
  JobReport someUnflushed = allCopied(3);
  someUnflushed.deleteSources = true;
  someUnflushed.deleted = 2;
  someUnflushed.kept = {{"C:\\src\\a", JobReport::KeptBecause::copyNotFlushed, ERROR_DISK_FULL}};
  cases.push_back({"one copy not on disk", someUnflushed,
                   "3 of 3 files copied" + fromTo() + ", but 1 of them could not be written to disk; "
                   "2 source files deleted.\n\n1 source file was copied but not deleted:" +
                       reasonLine("1 file has a copy that could not be written to disk (" + errorText(ERROR_DISK_FULL) + ")",
                                  "a")});

  JobReport leftOut = allCopied(1);
  leftOut.leftOut = {"C:\\src\\a?b.txt", "C:\\src\\photos\\2023\\x?y\\"};
  cases.push_back({"names Windows cannot spell", leftOut,
                   "1 of 1 file copied" + fromTo() + ".\n\n"
                   "2 names could not be spelt through Windows, so what they name was left out "
                   "(each ? stands for a character it cannot spell):"
                   "\n    a?b.txt in the source folder" +
                       line("x?y\\", " in " + displayPath("photos\\2023"))});

  JobReport many = allCopied(40);
  many.copied = 15;
  for (int i = 0; i < 25; ++i) many.notCopied.push_back({"C:\\src\\f" + std::to_string(i), ERROR_FILE_NOT_FOUND});
  cases.push_back({"many files for one reason", many,
                   "15 of 40 files copied" + fromTo() + ".\n\n25 files could not be copied:" +
                       reasonLine(errorText(ERROR_FILE_NOT_FOUND) + " (25 files)", "f0, f1, and 23 more")});

  // One name more than a reason shows takes no longer than "and 1 more" would.
  JobReport three = allCopied(3);
  three.copied = 0;
  three.notCopied = {{"C:\\src\\a", ERROR_SHARING_VIOLATION},
                     {"C:\\src\\b", ERROR_SHARING_VIOLATION},
                     {"C:\\src\\c", ERROR_SHARING_VIOLATION}};
  cases.push_back({"three held open", three,
                   "0 of 3 files copied" + fromTo() + ".\n\n3 files could not be copied:" +
                       reasonLine("3 files are held open by another program", "a, b, c")});

  // A list without reasons is cut alike: all of one more than its share.
  JobReport links = allCopied(1);
  for (std::size_t i = 0; i <= summaryItemsShown; ++i) links.linksNotFollowed.push_back("C:\\src\\l" + std::to_string(i));
  std::string linksText = "1 of 1 file copied" + fromTo() + ".\n\n" + std::to_string(summaryItemsShown + 1) +
                          " folder links were not followed, so nothing in them was copied:";
  for (std::size_t i = 0; i <= summaryItemsShown; ++i) linksText += "\n    l" + std::to_string(i);
  cases.push_back({"one link more than the share", links, linksText});
  links.linksNotFollowed.push_back("C:\\src\\last");
  linksText = "1 of 1 file copied" + fromTo() + ".\n\n" + std::to_string(summaryItemsShown + 2) +
              " folder links were not followed, so nothing in them was copied:";
  for (std::size_t i = 0; i < summaryItemsShown; ++i) linksText += "\n    l" + std::to_string(i);
  cases.push_back({"two links more than the share", links, linksText + "\n    and 2 more"});

  // Cancel during the last file: nothing was left to stop.
  JobReport late = allCopied(4);
  late.finishedAnyway = true;
  cases.push_back({"cancelled too late", late,
                   "Cancel came during the last file, so the job finished anyway: 4 of 4 files copied" + fromTo() +
                       "."});

  for (const Case& c : cases) EXPECT_EQ(jobSummary(c.report), c.text) << c.name;
}

// Every kind of trouble shows, whatever the order of listing and however
// many files one kind has: a line for each reason, with its count.
TEST(JobSummaryText, EveryReasonHasItsLineWithItsCount) {
  JobReport report = allCopied(99);
  report.copied = 41;
  const std::vector<std::pair<DWORD, int>> kinds = {{ERROR_SOURCE_NOT_A_FILE, 3},   {ERROR_SHARING_VIOLATION, 15},
                                                    {ERROR_READ_ONLY_TARGET, 20},   {ERROR_TARGET_NAME_TOO_LONG, 10},
                                                    {ERROR_FOLDER_IN_THE_WAY, 10}};
  // The pipes come first in listing order, as a walk of the tree may give them.
  for (const auto& [code, count] : kinds) {
    for (int i = 0; i < count; ++i) {
      report.notCopied.push_back({"C:\\src\\" + std::to_string(code & 0xFF) + "-" + std::to_string(i), code});
    }
  }
  const std::string text = jobSummary(report);
  const std::vector<std::string> expected = {
      "\n    20 files meet read-only files of the same name in the destination, left as they are: 4-0, 4-1, and 18 more",
      "\n    15 files are held open by another program: 32-0, 32-1, and 13 more",
      "\n    10 files would get names too long for the file system in the destination (at most 255 characters "
      "between path separators; a shorter separator, or \"/\" to re-create the folders, makes them shorter): "
      "5-0, 5-1, and 8 more",
      "\n    10 files meet folders of the same name in the destination (rename or move them, then run the job "
      "again): 3-0, 3-1, and 8 more",
      "\n    3 files are not regular files (pipes, sockets or devices), so they have no contents to copy: 2-0, 2-1, "
      "2-2"};
  std::size_t at = text.find("58 files could not be copied:");
  ASSERT_NE(at, std::string::npos) << text;
  for (const std::string& reason : expected) {
    const std::size_t found = text.find(reason, at);
    EXPECT_NE(found, std::string::npos) << reason << "\nin:\n" << text;
    if (found != std::string::npos) at = found;
  }
  EXPECT_TRUE(jobSummaryLeavesItemsOut(report));
}

// Every section at once: each reason a line, each list a few items.
TEST(JobSummaryText, SectionsShareTheBoxsHeight) {
  JobReport report = allCopied(100);
  report.deleteSources = true;
  for (int i = 0; i < 30; ++i) {
    const std::string path = "C:\\src\\f" + std::to_string(i);
    report.notCopied.push_back({path, ERROR_ACCESS_DENIED});
    report.renamed.push_back({path, "D:\\out\\f (2)"});
    report.kept.push_back({path, JobReport::KeptBecause::changedDuringJob, 0});
    report.skippedFolders.push_back({path + "\\", ERROR_ACCESS_DENIED});
    report.leftOut.push_back(path + "?");
  }
  const std::string text = jobSummary(report);
  std::size_t items = 0;
  std::size_t more = 0;
  for (std::size_t at = text.find("\n    "); at != std::string::npos; at = text.find("\n    ", at + 1)) {
    if (text.compare(at + 5, 4, "and ") == 0)
      ++more;
    else
      ++items;
  }
  // The two listed sections end in "and N more" and share the box's height
  // with the three of reasons, which have a line each.
  EXPECT_EQ(more, 2u) << text;
  EXPECT_EQ(items, 3 + 2 * std::max(summaryItemsPerSection, summaryItemsShown / 5)) << text;
  EXPECT_NE(text.find("\n    30 files changed while the job ran: f0, f1, and 28 more"), std::string::npos) << text;
  EXPECT_TRUE(jobSummaryLeavesItemsOut(report));
}

// A path wider than the line keeps its beginning and its file's name; the
// folders the headline names are shortened alike.
TEST(JobSummaryText, ALongPathIsShortenedInTheMiddle) {
  JobReport report = allCopied(2);
  report.copied = 1;
  const std::string deep = std::string(90, 'd') + "\\" + std::string(90, 'e') + "\\IMG_0001.JPG";
  report.notCopied = {{"C:\\src\\" + deep, ERROR_ACCESS_DENIED}};
  report.sourceFolder = "C:\\" + std::string(150, 's') + "\\";
  report.notCopied[0].path = report.sourceFolder + deep;
  const std::string text = jobSummary(report);
  const std::string shown = shortenedInTheMiddle(displayPath(deep), summaryPathWidth);
  EXPECT_EQ(characterCount(shown), summaryPathWidth);
  EXPECT_NE(shown.find("\xE2\x80\xA6"), std::string::npos);
  EXPECT_EQ(shown.substr(shown.size() - 12), "IMG_0001.JPG");
  EXPECT_NE(text.find(" (1 file): " + shown), std::string::npos) << text;
  EXPECT_NE(text.find(" from " + shortenedInTheMiddle(displayPath("C:\\" + std::string(150, 's')), summaryPathWidth) +
                      " to "),
            std::string::npos)
      << text;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string one = text.substr(start, end - start);
    // No run without a space (where a box cannot wrap) is wider than a path.
    std::size_t run = 0;
    std::size_t widest = 0;
    for (std::size_t i = 0; i < one.size(); ++i) {
      if (one[i] == ' ')
        run = 0;
      else if ((static_cast<unsigned char>(one[i]) & 0xC0) != 0x80)
        widest = std::max(widest, ++run);
    }
    EXPECT_LE(widest, summaryPathWidth + 1) << one;
    start = end + 1;
  }
}

// The report file holds every item with its whole path; the box names it.
TEST(JobSummaryText, TheWholeReportHoldsEveryItemAndTheBoxNamesItsFile) {
  JobReport report = allCopied(40);
  report.copied = 10;
  const std::string longName = std::string(140, 'n') + ".txt";
  for (int i = 0; i < 30; ++i) {
    report.notCopied.push_back({"C:\\src\\sub\\" + std::to_string(i) + longName, ERROR_ACCESS_DENIED});
  }
  const std::string whole = wholeJobReport(report);
  EXPECT_EQ(whole.substr(0, whole.find('\n')), "10 of 40 files copied" + fromTo() + ".");
  for (const JobReport::Problem& problem : report.notCopied) {
    EXPECT_NE(whole.find("\n    " + displayPath(problem.path) + ": " + errorText(ERROR_ACCESS_DENIED) + "\n"),
              std::string::npos)
        << problem.path;
  }
  EXPECT_EQ(whole.find(" more"), std::string::npos);

  // Named below the headline, so that the first view of a box that scrolls shows it.
  ReportFile file;
  file.path = "C:\\Temp\\kelvane-report-2026-12-18-214500.txt";
  const std::string box = jobSummary(report, file);
  const std::string headline = "10 of 40 files copied" + fromTo() + ".";
  const std::string rest = jobSummary(report).substr(headline.size());
  EXPECT_EQ(box, headline + "\n\nThe whole report, every path whole and ready to copy, is in " +
                     displayPath(file.path) + "." + rest);
  ReportFile failed;
  failed.error = ERROR_DISK_FULL;
  EXPECT_EQ(jobSummary(report, failed), headline +
                                            "\n\nThe whole report could not be written to the temporary folder (" +
                                            errorText(ERROR_DISK_FULL) + ")." + rest);
  // A box that shows everything names no file.
  EXPECT_EQ(jobSummary(allCopied(0), file), jobSummary(allCopied(0)));
}

// The application's own reasons, each saying what stands in the way.
TEST(JobSummaryText, TheApplicationsReasonsSayWhatIsInTheWay) {
  const std::vector<std::pair<DWORD, const char*>> reasons = {
      {ERROR_TARGET_OUTSIDE_DESTINATION, "its target would lie outside the destination folder"},
      {ERROR_SOURCE_NOT_A_FILE, "it is not a regular file"},
      {ERROR_FOLDER_IN_THE_WAY, "a folder with that name is in the way in the destination"},
      {ERROR_READ_ONLY_TARGET, "a read-only file with that name is in the destination"},
      {ERROR_TARGET_NAME_TOO_LONG, "its name in the destination is too long for the file system"},
  };
  for (const auto& [code, words] : reasons) {
    EXPECT_EQ(errorText(code).find(words), 0u) << errorText(code);
    EXPECT_EQ(errorText(code).find_first_of("\r\n"), std::string::npos);
    // A line of the report file is "path: reason": the reason holds no colon of its own.
    EXPECT_EQ(errorText(code).find(':'), std::string::npos) << errorText(code);
  }
  EXPECT_NE(errorText(ERROR_TARGET_NAME_TOO_LONG).find("between path separators"), std::string::npos);
}

TEST(JobSummaryText, ReasonsAreTheSystemsWordsOnOneLine) {
  const std::string text = errorText(ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  EXPECT_NE(text.back(), '.');
  EXPECT_NE(errorText(ERROR_FILE_NOT_FOUND), errorText(ERROR_ACCESS_DENIED));
  // Lower case inside a sentence, as the application's own reasons are.
  EXPECT_TRUE(text[0] < 'A' || text[0] > 'Z') << text;
  EXPECT_TRUE(errorText(ERROR_ACCESS_DENIED)[0] < 'A' || errorText(ERROR_ACCESS_DENIED)[0] > 'Z');
}

// Where the box would wrap an item flush to its left, the item is wrapped
// beforehand under its first line, with no-break spaces the box keeps.
TEST(JobSummaryLayout, WrapsItemsUnderTheirFirstLineAndBreaksPathsAfterASeparator) {
  const std::string nb = "\xC2\xA0";
  auto spaced = [&](const std::string& text) { return replaceAll(text, " ", nb); };
  struct Case {
    const char* name;
    std::string text;
    std::size_t width;
    std::string laid;
  };
  const std::string heading = "A headline long enough to be wrapped by the box itself, which it may do.";
  const std::vector<Case> cases = {
      {"no width: as it is", heading + "\n    an item", 0, heading + "\n    an item"},
      {"a short item", heading + "\n\n2 files:\n    one item", 20, heading + "\n\n2 files:\n" + spaced("    one item")},
      {"an item wrapped at its spaces", "    3 files are held open: a.txt, b.txt, c.txt", 24,
       spaced("    3 files are held") + "\n" + spaced("      open: a.txt,") + "\n" + spaced("      b.txt, c.txt")},
      {"a path broken after a separator", "    reason: photos/2023/summer/IMG_0001.JPG", 30,
       spaced("    reason:") + "\n" + spaced("      photos/2023/summer/") + "\n" + spaced("      IMG_0001.JPG")},
      {"a name with no separator cut at the width", "    " + std::string(30, 'x'), 20,
       spaced("    " + std::string(16, 'x')) + "\n" + spaced("      " + std::string(14, 'x'))},
  };
  for (const Case& c : cases) EXPECT_EQ(boxLayout(c.text, c.width), c.laid) << c.name;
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
      if (!expected.empty()) shown = d.answerMessageBox("Kelvane", boxLayout(expected), IDOK);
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

  // " from src to out" as the headline names them; the program names the
  // destination in full before it switches folders.
  std::string folders() const {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(tree.path("out").c_str(), MAX_PATH, full, nullptr);
    EXPECT_GT(length, 0u);
    return " from " + displayPath(tree.path("src")) + " to " + displayPath(std::string(full, length));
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
  expected = "No file matching *.jpg was found in " + displayPath(tree.path("src")) + " or its sub-folders.";
  EXPECT_EQ(run("*.jpg"), boxLayout(expected));
}

// The folder in the way is named as the cause, not as "access denied".
TEST_F(JobSummaryRun, ANumberedNameAndAFailedCopyAreNamed) {
  tree.writeFile("src/a.b.txt", "top");
  tree.writeFile("src/a/b.txt", "nested");
  tree.writeFile("src/c.txt", "c");
  tree.makeFolder("out/c.txt");
  expected = "2 of 3 files copied" + folders() + ".\n\n"
             "1 file could not be copied:\n"
             "    1 file meets a folder of the same name in the destination (rename or move it, then run the job "
             "again): c.txt\n\n"
             "1 file got a numbered name, because another file had its name:\n"
             "    " + displayPath("a\\b.txt") + " as a.b (2).txt";
  EXPECT_EQ(run("*"), boxLayout(expected));
}

// A flattened name longer than a file system takes, a read-only file in the
// way, and natively a source that is not a regular file (a FIFO; under Wine,
// which lists one as a plain file, scripts/acceptance plants it from the
// host): each is named with what stands in the way, on both builds, in the
// box as the platform lays it out.
TEST_F(JobSummaryRun, ACopyTheFileSystemRefusesIsNamedWithItsReason) {
  const std::string deep(120, 'd');
  const std::string name(150, 'n');
  tree.writeFile("src/ok.txt", "fine");
  tree.writeFile("src/" + deep + "/" + name + ".txt", "its flattened name is too long");
  tree.writeFile("src/locked.txt", "new");
  tree.writeFile("out/locked.txt", "old");
  tree.setReadOnly("out/locked.txt", true);
  // In listing order, which is the box's for reasons of one file each.
  std::vector<std::string> refused = {
      "1 file would get a name too long for the file system in the destination (at most 255 characters between "
      "path separators; a shorter separator, or \"/\" to re-create the folders, makes it shorter): " +
          shortenedInTheMiddle(displayPath(deep + "\\" + name + ".txt"), summaryPathWidth),
      "1 file meets a read-only file of the same name in the destination, left as it is: locked.txt"};
  if (PosixOnly::makeFifo(tree.native("src/pipe").string())) {
    refused.push_back(
        "1 file is not a regular file (a pipe, a socket or a device), so it has no contents to copy: pipe");
  }
  std::string shown;
  runProgram("*", [&](DialogDriver& d) { shown = readBox(d); });
  // Reasons of one file each come in the order the job met them, which the
  // lister's order and the FIFO's (listed apart natively) make: taken as shown.
  const auto nameOf = [](const std::string& reason) { return reason.substr(reason.rfind(": ") + 2); };
  std::stable_sort(refused.begin(), refused.end(), [&](const std::string& a, const std::string& b) {
    return shown.find(nameOf(a)) < shown.find(nameOf(b));
  });
  std::string box = "1 of " + std::to_string(refused.size() + 1) + " files copied" + folders() + ".\n\n" +
                    std::to_string(refused.size()) + " files could not be copied:";
  for (const std::string& reason : refused) box += "\n    " + reason;
  tree.setReadOnly("out/locked.txt", false);
  EXPECT_EQ(shown, boxLayout(box));
  EXPECT_EQ(tree.readFile("out/ok.txt"), "fine");
  EXPECT_EQ(tree.readFile("out/locked.txt"), "old");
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
  EXPECT_EQ(shown, boxLayout("The job was cancelled after " + std::to_string(copied) + " of " +
                             std::to_string(files) + " files were copied" + folders() + "."));
}

}  // namespace
