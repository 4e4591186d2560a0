// The driver against a real dialog of the system's dialog manager: what it
// reads is what the dialog shows, what it changes is what the dialog's
// procedure then finds, and each way of ending the dialog reaches the
// procedure as a user's action would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/driver/RecordingDialog.h"
#include "tests/support/DialogDriver.h"

namespace {

WindowQuery recordingDialog() {
  return WindowQuery::dialog(RecordingDialog::caption).withControl(RecordingDialog::editId);
}

struct Seen {
  std::string caption;
  std::string initialText;
  std::string label;
  bool initiallyChecked = true;
  bool disabledButtonEnabled = true;
  bool okEnabled = false;
  std::string textAfterSet;
  bool checkedAfterSet = false;
  std::vector<DialogDriver::Control> controls;
};

TEST(DialogDriver, ReadsAndChangesTheControlsOfARealDialog) {
  RecordingDialog dialog;
  Seen seen;
  DialogDriver driver([&seen](DialogDriver& d) {
    d.waitFor(recordingDialog());
    seen.caption = d.caption();
    seen.initialText = d.text(RecordingDialog::editId);
    seen.label = d.text(RecordingDialog::labelId);
    seen.initiallyChecked = d.isChecked(RecordingDialog::checkBoxId);
    seen.disabledButtonEnabled = d.isEnabled(RecordingDialog::disabledId);
    seen.okEnabled = d.isEnabled(IDOK);
    seen.controls = d.controls();
    d.setText(RecordingDialog::editId, "typed by the driver");
    d.setChecked(RecordingDialog::checkBoxId, true);
    seen.textAfterSet = d.text(RecordingDialog::editId);
    seen.checkedAfterSet = d.isChecked(RecordingDialog::checkBoxId);
    d.press(IDOK);
    d.waitGone();
  });
  INT_PTR result = dialog.run();
  driver.finish();

  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(seen.caption, RecordingDialog::caption);
  EXPECT_EQ(seen.initialText, "initial");
  EXPECT_EQ(seen.label, "Label text");
  EXPECT_FALSE(seen.initiallyChecked);
  EXPECT_FALSE(seen.disabledButtonEnabled);
  EXPECT_TRUE(seen.okEnabled);
  EXPECT_EQ(seen.textAfterSet, "typed by the driver");
  EXPECT_TRUE(seen.checkedAfterSet);
  EXPECT_EQ(dialog.textAtEnd, "typed by the driver");
  EXPECT_TRUE(dialog.checkedAtEnd);
  // BM_SETCHECK notifies nobody, so OK was the only click.
  EXPECT_EQ(dialog.clicks, std::vector<int>{IDOK});

  ASSERT_EQ(seen.controls.size(), 7u);
  EXPECT_EQ(seen.controls[3].id, RecordingDialog::editId);
  EXPECT_TRUE(seen.controls[3].visible);
  EXPECT_EQ(seen.controls[6].text, "Disabled");
  EXPECT_FALSE(seen.controls[6].enabled);
}

TEST(DialogDriver, EndsTheDialogTheWayAUserWould) {
  struct Case {
    const char* name;
    std::function<void(DialogDriver&)> act;
    INT_PTR result;
    std::vector<int> clicks;
    int closeMessages;
  };
  const Case cases[] = {
      {"OK button", [](DialogDriver& d) { d.press(IDOK); }, IDOK, {IDOK}, 0},
      {"Cancel button", [](DialogDriver& d) { d.press(IDCANCEL); }, IDCANCEL, {IDCANCEL}, 0},
      {"close box", [](DialogDriver& d) { d.close(); }, RecordingDialog::closedResult, {}, 1},
      {"Escape", [](DialogDriver& d) { d.pressKey(VK_ESCAPE); }, IDCANCEL, {IDCANCEL}, 0},
      {"Enter: the default button", [](DialogDriver& d) { d.pressKey(VK_RETURN); }, IDOK, {IDOK}, 0},
      {"Escape in the edit",
       [](DialogDriver& d) { d.pressKey(VK_ESCAPE, RecordingDialog::editId); },
       IDCANCEL,
       {IDCANCEL},
       0},
      {"Enter in the edit", [](DialogDriver& d) { d.pressKey(VK_RETURN, RecordingDialog::editId); }, IDOK, {IDOK}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDialog dialog;
    DialogDriver driver([&c](DialogDriver& d) {
      d.waitFor(recordingDialog());
      c.act(d);
      d.waitGone();
    });
    INT_PTR result = dialog.run();
    driver.finish();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(dialog.clicks, c.clicks);
    EXPECT_EQ(dialog.closeMessages, c.closeMessages);
  }
}

// Two dialogs of one caption and class, as Kelvane's settings dialog and its
// question: the driver must answer the box, not press Yes on the dialog that
// is still enabled in the moment after the click.
TEST(DialogDriver, AnswersTheMessageBoxOfTheDialogItDrivesAndGoesOn) {
  RecordingDialog dialog;
  std::vector<std::string> shown;
  DialogDriver driver([&shown](DialogDriver& d) {
    d.waitFor(recordingDialog());
    d.press(RecordingDialog::askId);
    shown.push_back(d.answerMessageBox(RecordingDialog::caption, RecordingDialog::question, IDNO));
    d.setText(RecordingDialog::editId, "after No");
    d.press(RecordingDialog::askId);
    shown.push_back(d.answerMessageBox(RecordingDialog::caption, RecordingDialog::question, IDYES));
    d.waitGone();
  });
  INT_PTR result = dialog.run();
  driver.finish();

  EXPECT_EQ(result, RecordingDialog::askId);
  EXPECT_EQ(dialog.answers, (std::vector<int>{IDNO, IDYES}));
  EXPECT_EQ(dialog.clicks, (std::vector<int>{RecordingDialog::askId, RecordingDialog::askId}));
  EXPECT_EQ(dialog.textAtEnd, "after No");
  EXPECT_EQ(shown, (std::vector<std::string>{RecordingDialog::question, RecordingDialog::question}));
}

}  // namespace
