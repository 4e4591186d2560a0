// When a script goes wrong the driver says what it was waiting for and what
// was on the screen, and the test's thread still comes back from the modal
// loop: a failed test, never a hung one.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/driver/RecordingDialog.h"
#include "tests/support/DialogDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds shortTimeout{300};
// Far below the default timeout: a case that took this long waited for
// something other than its own timeout.
constexpr std::chrono::seconds promptly{5};

WindowQuery recordingDialog() {
  return WindowQuery::dialog(RecordingDialog::caption).withControl(RecordingDialog::editId);
}

struct Outcome {
  INT_PTR result = 0;
  Clock::duration took{};
};

Outcome runDriven(RecordingDialog& dialog, const DialogDriver::Script& script) {
  Clock::time_point start = Clock::now();
  DialogDriver driver(script, shortTimeout);
  Outcome outcome;
  outcome.result = dialog.run();
  driver.finish();
  outcome.took = Clock::now() - start;
  return outcome;
}

TEST(DialogDriver, ReportsAFailedStepAndEndsTheDialogItLeftOpen) {
  struct Case {
    const char* name;
    DialogDriver::Script script;
    bool staysOpen;
    const char* report;
    INT_PTR result;
    std::vector<int> answers;
  };
  const Case cases[] = {
      {"a window that never comes",
       [](DialogDriver& d) { d.waitFor(WindowQuery::dialog("Never shown")); },
       false,
       "waitFor: timed out after 300 ms waiting for a window with caption \"Never shown\" and class \"#32770\" "
       "(visible, enabled); windows of this process:\n  \"Driver test\" (#32770, visible, enabled)",
       IDCANCEL,
       {}},
      {"a disabled button",
       [](DialogDriver& d) {
         d.waitFor(recordingDialog());
         d.press(RecordingDialog::disabledId);
       },
       false,
       "press(1004): control 1004 (Button \"Disabled\") of \"Driver test\" (#32770, visible, enabled) is disabled",
       IDCANCEL,
       {}},
      {"a control the dialog does not have",
       [](DialogDriver& d) {
         d.waitFor(recordingDialog());
         d.setText(4242, "x");
       },
       false,
       "setText(4242, \"x\"): \"Driver test\" (#32770, visible, enabled) has no control 4242",
       IDCANCEL,
       {}},
      {"a step before any window was found",
       [](DialogDriver& d) { d.text(RecordingDialog::editId); },
       false,
       "text(1001): there is no window to act on; waitFor one first",
       IDCANCEL,
       {}},
      // Ended with EndDialog, since it refuses Cancel too.
      {"a dialog that refuses to close",
       [](DialogDriver& d) {
         d.waitFor(recordingDialog());
         d.close();
         d.waitGone();
       },
       true,
       "waitGone: timed out after 300 ms waiting for \"Driver test\" (#32770, visible, enabled) to go",
       IDCANCEL,
       {}},
      {"a condition that never holds",
       [](DialogDriver& d) {
         d.waitFor(recordingDialog());
         d.waitUntil("the moon", [] { return false; });
       },
       false,
       "waitUntil: timed out after 300 ms waiting for the moon; windows of this process:",
       IDCANCEL,
       {}},
      {"a script that leaves the dialog open",
       [](DialogDriver& d) { d.waitFor(recordingDialog()); },
       false,
       "the script has ended, but the code under test has not returned 300 ms later; windows of this process:\n"
       "  \"Driver test\" (#32770, visible, enabled)",
       IDCANCEL,
       {}},
      // Ending it takes two rounds: No for the box, then Cancel for the dialog.
      {"a message box without the button asked for",
       [](DialogDriver& d) {
         d.waitFor(recordingDialog());
         d.press(RecordingDialog::askId);
         d.answerMessageBox(RecordingDialog::caption, RecordingDialog::question, IDOK);
       },
       false,
       "answerMessageBox(\"Driver test\", IDOK): the message box saying \"Really go on?\\nThe form is kept.\" has no "
       "button IDOK to press; its buttons: IDYES IDNO",
       IDCANCEL,
       {IDNO}},
      {"an unexpected message box",
       [](DialogDriver& d) {
         d.waitFor(recordingDialog());
         d.press(RecordingDialog::askId);
         d.waitGone();
       },
       false,
       "windows of this process:\n  \"Driver test\" (#32770, visible, enabled) saying \"Really go on?\\nThe form is "
       "kept.\"\n  \"Driver test\" (#32770, visible, disabled)",
       IDCANCEL,
       {IDNO}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDialog dialog;
    dialog.staysOpen = c.staysOpen;
    Outcome outcome;
    EXPECT_NONFATAL_FAILURE(outcome = runDriven(dialog, c.script), c.report);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(dialog.answers, c.answers);
    EXPECT_LT(outcome.took, promptly);
  }
}

// Nothing can appear once the code under test is back, so the driver says so
// at once instead of waiting out its ten seconds. Its report reads the
// caption of a window of the test's thread while that thread is in finish():
// finish() must answer, or the two threads would wait for each other.
TEST(DialogDriver, StopsWaitingWhenTheCodeUnderTestHasReturned) {
  HWND bystander = CreateWindowExA(0, "STATIC", "Bystander", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
  ASSERT_NE(bystander, nullptr);
  Clock::time_point start = Clock::now();
  EXPECT_NONFATAL_FAILURE(
      {
        DialogDriver driver([](DialogDriver& d) { d.waitFor(WindowQuery::dialog("Never shown")); });
        Sleep(50);
        driver.finish();
      },
      "waitFor: the code under test returned while the driver was waiting for a window with caption \"Never "
      "shown\" and class \"#32770\" (visible, enabled); windows of this process:\n  \"Bystander\" (Static, "
      "visible, enabled)");
  EXPECT_LT(Clock::now() - start, promptly);
  DestroyWindow(bystander);
}

}  // namespace
