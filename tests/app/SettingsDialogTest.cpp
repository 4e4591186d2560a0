// The settings dialog, shown from its template and driven as a user would:
// what it shows, every check of OK with its message and in its order, the
// question about a missing destination, and every way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CopyApp.h"
#include "app/MainDialog.h"
#include "app/TargetPathCheck.h"
#include "framework/EntryPoint.h"
#include "resources/resource.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxView.h"
#include "tests/support/TempTree.h"
#include "tests/app/ProgramState.h"

namespace {

const char* const separatorMessage = "Invalid separator!\nPlease don't use *?:|\"<> chars.";
const char* const maskMessage = "Invalid file mask!\nA mask is a file name pattern such as *.txt, without a folder.";
const char* const dotsPartMessage =
    "Invalid separator!\nA part made only of dots or spaces between slashes names no new folder and can lead out "
    "of the destination folder.";
const char* const trimmedPartMessage =
    "Invalid separator!\nA part that ends in a dot or a space before a slash makes a folder without that dot "
    "or space.";
const char* const createQuestion = "Destination folder doesn't exist!\nDo you want to create destination folder?";

// The dialogs find their templates through the instance handle; the
// settings are the application object's. Both go back as they were.
class SettingsDialog : public ::testing::Test {
 protected:
  SettingsDialog() {
    tree.makeFolder("in");
    tree.makeFolder("out");
    tree.writeFile("file.txt", "not a folder");
  }
  ProgramState program;
  TempTree tree;
};

// Escape, for the dialog manager of the modal loop. Only the key going down
// is posted: the dialog may already be gone when the driver's pressKey would
// post the key coming up, which it then counts as a failure.
void pressEscape(DialogDriver& d) { PostMessageA(d.window(), WM_KEYDOWN, VK_ESCAPE, 1); }

WindowQuery settingsWindow() { return WindowQuery::dialog("Kelvane").withControl(IDC_SOURCE_EDIT); }

struct Form {
  std::string source;
  std::string destination;
  std::string mask;
  std::string separator;
};

void fill(DialogDriver& d, const Form& form) {
  d.setText(IDC_SOURCE_EDIT, form.source);
  d.setText(IDC_DESTINATION_EDIT, form.destination);
  d.setText(IDC_MASK_EDIT, form.mask);
  d.setText(IDC_SEPARATOR_EDIT, form.separator);
}

Form shown(DialogDriver& d) {
  return {d.text(IDC_SOURCE_EDIT), d.text(IDC_DESTINATION_EDIT), d.text(IDC_MASK_EDIT), d.text(IDC_SEPARATOR_EDIT)};
}

bool operator==(const Form& a, const Form& b) {
  return a.source == b.source && a.destination == b.destination && a.mask == b.mask && a.separator == b.separator;
}

// Answers the next message box and comes back to the settings dialog; the
// buttons the box offered, to tell a notice from a question.
std::vector<int> answer(DialogDriver& d, const std::string& message, int button) {
  std::vector<int> buttons;
  if (d.waitFor(WindowQuery::messageBox("Kelvane"))) buttons = MessageBoxView::buttonIds(d.window());
  d.answerMessageBox("Kelvane", message, button);
  d.waitFor(settingsWindow());
  return buttons;
}

const std::vector<int> okOnly = {IDOK};
const std::vector<int> yesNo = {IDYES, IDNO};

TEST_F(SettingsDialog, ShowsTheCaptionTheIconAndTheSettingsInItsEdits) {
  copyApp.settings.source = tree.path("in");
  copyApp.settings.destination = "relative\\out";
  copyApp.settings.mask = "*.txt";
  copyApp.settings.separator = " - ";
  std::string caption;
  Form form;
  bool checked = true;
  LRESULT bigIcon = 0;
  MainDialog dialog(GetDesktopWindow());
  DialogDriver driver([&](DialogDriver& d) {
    d.waitFor(settingsWindow());
    caption = d.caption();
    form = shown(d);
    checked = d.isChecked(IDC_DELETE_SOURCES);
    bigIcon = SendMessageA(d.window(), WM_GETICON, ICON_BIG, 0);
    d.press(IDCANCEL);
    d.waitGone();
  });
  EXPECT_EQ(dialog.runModal(), 0);
  driver.finish();
  EXPECT_EQ(caption, "Kelvane");
  EXPECT_TRUE(form == (Form{tree.path("in"), "relative\\out", "*.txt", " - "}));
  EXPECT_FALSE(checked);
  EXPECT_NE(bigIcon, 0);
  EXPECT_EQ(dialog.handle, nullptr);
}

// Each press of OK copies the form into the settings and then runs the
// checks in order; the first that fails is the one shown.
TEST_F(SettingsDialog, OkShowsTheFirstFailingCheckAndStaysOpen) {
  struct Case {
    const char* name;
    Form form;
    std::string message;
  };
  const std::string in = tree.path("in");
  const std::string out = tree.path("out");
  const std::string missing = tree.path("missing");
  const std::string file = tree.path("file.txt");
  std::vector<Case> cases = {
      {"both folders empty", {"", "", "*", "."}, "Missing source folder"},
      {"source empty", {"", out, "*", "."}, "Missing source folder"},
      {"destination empty", {in, "", "*", "."}, "Missing destination folder"},
      {"missing source and no destination", {missing, "", "*", "."}, "Missing destination folder"},
      {"missing source", {missing, out, "*", "."}, "Source folder doesn't exist!"},
      {"a file as source", {file, out, "*", "."}, "Source folder doesn't exist!"},
      {"a file as destination", {in, file, "*", "."}, "Destination is a file, not a folder!"},
      {"a missing source and a file as destination", {missing, file, "*", "."}, "Source folder doesn't exist!"},
  };
  // The separator comes before the source's existence.
  for (const char forbidden : std::string("*?:|\"<>")) {
    cases.push_back({"forbidden separator", {missing, out, "*", std::string("a") + forbidden}, separatorMessage});
  }
  // A part of dots and spaces between slashes comes after the forbidden
  // characters and before the source's existence.
  for (const char* dots : {"/../../", "\\..\\", "/./", "/. /", "/.. /", "/ /", "a/.../b", "//..//"}) {
    cases.push_back({"dots between slashes", {missing, out, "*", dots}, dotsPartMessage});
  }
  cases.push_back({"dots between slashes and a forbidden character", {missing, out, "*", "/../:"}, separatorMessage});
  // A mask with a folder part comes after the separator and before the source's existence.
  for (const char* mask : {"a/*.txt", "a\\*.txt", "\\*", "*.txt/", "..\\*"}) {
    cases.push_back({"a folder in the mask", {missing, out, mask, "."}, maskMessage});
  }
  cases.push_back({"a folder in the mask and a forbidden separator", {missing, out, "a/*", ":"}, separatorMessage});
  cases.push_back({"a folder in the mask and dots between slashes", {in, out, "a\\*", "/../"}, dotsPartMessage});
  // Where path parts are trimmed, a part that ends a folder's name in a dot
  // or a space comes after the dots-only part and before the mask.
  if (buildPathRules == PathRules::windows) {
    for (const char* trimmed : {"../", ". /.", " /", "a. \\b", "-/x./-"}) {
      cases.push_back({"a trimmed end before a slash", {missing, out, "a\\*", trimmed}, trimmedPartMessage});
    }
    cases.push_back({"dots between slashes and a trimmed end", {in, out, "*", "./../"}, dotsPartMessage});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " [" + c.form.separator + "]");
    std::vector<int> buttons;
    Form afterwards;
    MainDialog dialog(GetDesktopWindow());
    DialogDriver driver([&](DialogDriver& d) {
      d.waitFor(settingsWindow());
      fill(d, c.form);
      d.press(IDOK);
      buttons = answer(d, c.message, IDOK);
      afterwards = shown(d);
      d.press(IDCANCEL);
      d.waitGone();
    });
    EXPECT_EQ(dialog.runModal(), 0);
    driver.finish();
    EXPECT_EQ(buttons, okOnly);
    EXPECT_TRUE(afterwards == c.form) << "the form keeps the user's text";
    EXPECT_EQ(copyApp.settings.source, c.form.source);
    EXPECT_EQ(copyApp.settings.separator, c.form.separator);
  }
}

// Nothing else is checked: any mask, an empty separator, one that makes
// sub-folders. A destination that does not exist is a question, answered Yes.
TEST_F(SettingsDialog, OkAcceptsEveryFormThatPassesTheChecks) {
  struct Case {
    const char* name;
    Form form;
    bool asks;
  };
  const std::string in = tree.path("in");
  const std::string out = tree.path("out");
  const Case cases[] = {
      {"empty separator and mask", {in, out, "", ""}, false},
      {"a backslash", {in, out, "*.txt", "\\"}, false},
      {"a slash and a hyphen", {in, out, "*", "/-"}, false},
      // Dots after the last slash start a file or folder name, kept as they are.
      {"dots after a slash", {in, out, "*", "/.."}, false},
      {"a dot after a slash and at the end", {in, out, "*", "-/.x."}, false},
      {"two slashes", {in, out, "*", "-//-"}, false},
      {"destination inside the source", {in, in + "\\", "*", "."}, false},
      {"a missing destination", {in, tree.path("new\\deeper"), "*", "."}, true},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Only POSIX keeps the dot or space that ends a folder's name.
  if (buildPathRules == PathRules::posix) {
    all.push_back({"dots before a slash", {in, out, "*", "../"}, false});
    all.push_back({"dots around a slash", {in, out, "*", ". /."}, false});
  }
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    std::vector<int> buttons;
    MainDialog dialog(GetDesktopWindow());
    DialogDriver driver([&](DialogDriver& d) {
      d.waitFor(settingsWindow());
      fill(d, c.form);
      d.setChecked(IDC_DELETE_SOURCES, true);
      d.press(IDOK);
      if (c.asks) {
        d.waitFor(WindowQuery::messageBox("Kelvane"));
        buttons = MessageBoxView::buttonIds(d.window());
        d.answerMessageBox("Kelvane", createQuestion, IDYES);
      }
      d.waitGone();
    });
    EXPECT_EQ(dialog.runModal(), IDOK);
    driver.finish();
    EXPECT_EQ(buttons, c.asks ? yesNo : std::vector<int>{});
    const JobSettings& job = copyApp.settings;
    EXPECT_TRUE((Form{job.source, job.destination, job.mask, job.separator}) == c.form);
    EXPECT_TRUE(job.deleteSources);
  }
  // Only the copy job creates the destination.
  EXPECT_FALSE(tree.exists("new"));
}

// No keeps the dialog open with the form as it was; OK asks again.
TEST_F(SettingsDialog, NoToTheQuestionKeepsTheDialogOpenAndYesAcceptsLater) {
  const Form form{tree.path("in"), tree.path("new"), "*.log", "_"};
  std::vector<int> buttons;
  Form afterNo;
  MainDialog dialog(GetDesktopWindow());
  DialogDriver driver([&](DialogDriver& d) {
    d.waitFor(settingsWindow());
    fill(d, form);
    d.press(IDOK);
    buttons = answer(d, createQuestion, IDNO);
    afterNo = shown(d);
    d.press(IDOK);
    d.answerMessageBox("Kelvane", createQuestion, IDYES);
    d.waitGone();
  });
  EXPECT_EQ(dialog.runModal(), IDOK);
  driver.finish();
  EXPECT_EQ(buttons, yesNo);
  EXPECT_TRUE(afterNo == form);
  EXPECT_EQ(copyApp.settings.destination, tree.path("new"));
  EXPECT_FALSE(tree.exists("new"));
}

// The second press stores the form again and runs every check from the first.
TEST_F(SettingsDialog, OkPressedAgainAfterACorrectionStoresTheNewFormAndChecksItAllAgain) {
  const Form wrong{tree.path("missing"), tree.path("out"), "*", "."};
  const Form stillWrong{tree.path("in"), "", "*", "."};
  const Form right{tree.path("in"), tree.path("out"), "*.dat", "+"};
  MainDialog dialog(GetDesktopWindow());
  DialogDriver driver([&](DialogDriver& d) {
    d.waitFor(settingsWindow());
    fill(d, wrong);
    d.setChecked(IDC_DELETE_SOURCES, true);
    d.press(IDOK);
    answer(d, "Source folder doesn't exist!", IDOK);
    fill(d, stillWrong);
    d.setChecked(IDC_DELETE_SOURCES, false);
    // Enter presses the default button, OK.
    d.pressKey(VK_RETURN, IDC_MASK_EDIT);
    answer(d, "Missing destination folder", IDOK);
    fill(d, right);
    d.press(IDOK);
    d.waitGone();
  });
  EXPECT_EQ(dialog.runModal(), IDOK);
  driver.finish();
  const JobSettings& job = copyApp.settings;
  EXPECT_TRUE((Form{job.source, job.destination, job.mask, job.separator}) == right);
  EXPECT_FALSE(job.deleteSources);
}

// Cancel, Escape and the close box all end with 0, also after a rejected
// OK, whose values stay in the settings.
TEST_F(SettingsDialog, CancelEscapeAndTheCloseBoxEndItWithZero) {
  struct Case {
    const char* name;
    void (*leave)(DialogDriver&);
  };
  const Case cases[] = {
      {"Cancel", [](DialogDriver& d) { d.press(IDCANCEL); }},
      {"Escape", pressEscape},
      {"the close box", [](DialogDriver& d) { d.close(); }},
  };
  const Form rejected{tree.path("in"), "", "*.c", "-"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    copyApp.settings = JobSettings{};
    MainDialog dialog(GetDesktopWindow());
    DialogDriver driver([&](DialogDriver& d) {
      d.waitFor(settingsWindow());
      fill(d, rejected);
      d.setChecked(IDC_DELETE_SOURCES, true);
      d.press(IDOK);
      answer(d, "Missing destination folder", IDOK);
      d.setText(IDC_MASK_EDIT, "typed after OK");
      c.leave(d);
      d.waitGone();
    });
    EXPECT_EQ(dialog.runModal(), 0);
    driver.finish();
    EXPECT_EQ(copyApp.settings.source, rejected.source);
    EXPECT_EQ(copyApp.settings.mask, rejected.mask);
    EXPECT_TRUE(copyApp.settings.deleteSources);
  }
}

// A message is formatted into 1024 bytes at most, and is shown as given.
TEST_F(SettingsDialog, InfoBoxFormatsItsMessageAndCutsItTo1023Characters) {
  struct Case {
    const char* name;
    std::string expected;
    void (*show)(MainDialog&);
  };
  const Case cases[] = {
      {"formatted", "3 files in C:\\in", [](MainDialog& m) { m.infoBox("%d files in %s", 3, "C:\\in"); }},
      {"cut", std::string(1023, 'x'), [](MainDialog& m) { m.infoBox("%s", std::string(5000, 'x').c_str()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> buttons;
    // The box belongs to the dialog, so it is shown from one of its handlers.
    class ShowingDialog : public MainDialog {
     public:
      explicit ShowingDialog(void (*showing)(MainDialog&)) : MainDialog(GetDesktopWindow()), show(showing) {}
      bool onCommand(HWND control, UINT id, UINT code) override {
        if (id == IDC_BROWSE_SOURCE) {
          show(*this);
          return true;
        }
        return MainDialog::onCommand(control, id, code);
      }
      void (*show)(MainDialog&);
    } dialog(c.show);
    DialogDriver driver([&](DialogDriver& d) {
      d.waitFor(settingsWindow());
      d.press(IDC_BROWSE_SOURCE);
      buttons = answer(d, c.expected, IDOK);
      d.press(IDCANCEL);
      d.waitGone();
    });
    EXPECT_EQ(dialog.runModal(), 0);
    driver.finish();
    EXPECT_EQ(buttons, okOnly);
  }
}

}  // namespace
