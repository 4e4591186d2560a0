// The whole run from the entry point: the settings dialog, answered by the
// driver, then a small real job in the source folder, on a temporary tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CopyApp.h"
#include "framework/EntryPoint.h"
#include "resources/resource.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ScopedCurrentDirectory.h"
#include "tests/support/TempTree.h"
#include "tests/app/ProgramState.h"

namespace {

const char* const createQuestion = "Destination folder doesn't exist!\nDo you want to create destination folder?";

std::string currentDirectory() {
  char path[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, path);
  return path;
}

// Each run starts in the tree's root, so that relative folders name its
// entries; the settings and the instance handle go back as they were.
class RunSequence : public ::testing::Test {
 protected:
  RunSequence() : inTree(tree.native("")) {
    tree.writeFile("src/a.txt", "alpha");
    tree.writeFile("src/sub/b.txt", "beta");
    tree.writeFile("src/c.log", "not matched");
    startFolder = currentDirectory();
    copyApp.settings = JobSettings{};
    copyApp.settings.mask = "*.txt";
    copyApp.settings.separator = ".";
  }

  // The program's way in; its exit code.
  static int runProgram() { return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL); }

  ProgramState program;
  TempTree tree;
  std::string startFolder;

 private:
  ScopedCurrentDirectory inTree;
};

// Escape, for the dialog manager of the modal loop. Only the key going down
// is posted: the dialog may already be gone when the driver's pressKey would
// post the key coming up, which it then counts as a failure.
void pressEscape(DialogDriver& d) { PostMessageA(d.window(), WM_KEYDOWN, VK_ESCAPE, 1); }

WindowQuery settingsWindow() { return WindowQuery::dialog("Kelvane").withControl(IDC_SOURCE_EDIT); }

// Confirms the settings dialog with these folders; answers Yes when asked
// to create the destination.
DialogDriver::Script confirm(const std::string& source, const std::string& destination, bool asked) {
  return [=](DialogDriver& d) {
    d.waitFor(settingsWindow());
    d.setText(IDC_SOURCE_EDIT, source);
    d.setText(IDC_DESTINATION_EDIT, destination);
    d.press(IDOK);
    if (asked) d.answerMessageBox("Kelvane", createQuestion, IDYES);
    d.waitGone();
  };
}

const std::vector<std::string> copied = {"a.txt", "sub.b.txt"};

TEST_F(RunSequence, CopiesInTheSourceFolderAndRestoresTheCurrentFolder) {
  struct Case {
    const char* name;
    std::string source;
    std::string destination;
    bool asked;
  };
  const Case cases[] = {
      {"full paths, destination there", tree.path("src"), tree.path("out"), false},
      {"full paths, destination made", tree.path("src"), tree.path("made\\here"), true},
      {"relative source", "src", tree.path("out"), false},
  };
  tree.makeFolder("out");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogDriver driver(confirm(c.source, c.destination, c.asked));
    EXPECT_EQ(runProgram(), 0);
    driver.finish();
    EXPECT_EQ(currentDirectory(), startFolder);
    const std::string out = c.asked ? "made/here" : "out";
    EXPECT_EQ(tree.listFolder(out), copied);
    EXPECT_EQ(tree.readFile(out + "/sub.b.txt"), "beta");
    EXPECT_TRUE(tree.exists("src/a.txt"));
    std::filesystem::remove_all(tree.native(out));
    tree.makeFolder("out");
  }
}

// The dialog checks a relative destination against the start folder, so the
// files must land there, not in a folder of that name inside the source.
TEST_F(RunSequence, ARelativeDestinationIsTheOneTheDialogChecked) {
  struct Case {
    const char* name;
    bool destinationThere;
  };
  const Case cases[] = {{"existing", true}, {"created", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.destinationThere) tree.makeFolder("out");
    DialogDriver driver(confirm("src", "out", !c.destinationThere));
    EXPECT_EQ(runProgram(), 0);
    driver.finish();
    EXPECT_EQ(currentDirectory(), startFolder);
    EXPECT_EQ(tree.listFolder("out"), copied);
    EXPECT_FALSE(tree.exists("src/out"));
    std::filesystem::remove_all(tree.native("out"));
  }
}

// Whatever ends the settings dialog without OK, no job runs: nothing is
// copied, the current folder is never touched, the exit code is 0. -1 is what
// a dialog that cannot be shown returns.
TEST_F(RunSequence, ASettingsDialogEndedWithoutOkRunsNoJob) {
  struct Case {
    const char* name;
    void (*leave)(DialogDriver&);
  };
  const Case cases[] = {
      {"Cancel", [](DialogDriver& d) { d.press(IDCANCEL); }},
      {"Escape", pressEscape},
      {"the close box", [](DialogDriver& d) { d.close(); }},
      {"ended with -1", [](DialogDriver& d) { EndDialog(d.window(), -1); }},
      {"ended with 7", [](DialogDriver& d) { EndDialog(d.window(), 7); }},
  };
  tree.makeFolder("out");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settings that would make a job at once.
    copyApp.settings.source = tree.path("src");
    copyApp.settings.destination = tree.path("out");
    DialogDriver driver([&](DialogDriver& d) {
      d.waitFor(settingsWindow());
      c.leave(d);
      d.waitGone();
    });
    EXPECT_EQ(runProgram(), 0);
    driver.finish();
    EXPECT_EQ(currentDirectory(), startFolder);
    EXPECT_TRUE(tree.listFolder("out").empty());
  }
}

// A source that goes away between the check and the switch: the job must not
// run against the folder that is current instead.
TEST_F(RunSequence, ASourceThatCannotBeEnteredIsReportedAndRunsNoJob) {
  tree.writeFile("a.txt", "would be copied from the start folder");
  const std::string source = tree.path("src");
  DialogDriver driver([&](DialogDriver& d) {
    d.waitFor(settingsWindow());
    d.setText(IDC_SOURCE_EDIT, source);
    d.setText(IDC_DESTINATION_EDIT, "out");
    d.press(IDOK);
    d.waitFor(WindowQuery::messageBox("Kelvane"));
    std::error_code ignored;
    std::filesystem::remove_all(tree.native("src"), ignored);
    d.answerMessageBox("Kelvane", createQuestion, IDYES);
    d.answerMessageBox("Kelvane", "Source folder doesn't exist!", IDOK);
  });
  EXPECT_EQ(runProgram(), 0);
  driver.finish();
  EXPECT_EQ(currentDirectory(), startFolder);
  EXPECT_FALSE(tree.exists("out"));
}

}  // namespace
