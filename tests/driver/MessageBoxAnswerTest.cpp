// The driver against the system's own message boxes: it finds them, reads
// their message and answers them with the button asked for.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/DialogDriver.h"

namespace {

const char* const boxCaption = "Kelvane";
const char* const boxText = "Destination folder doesn't exist!\nDo you want to create destination folder?";

struct Answered {
  int returned = 0;
  std::string shown;
};

// MessageBoxA does not return until the box is closed, so the driver has to exist before the call.
// Its script stores the text it read through a reference to the local, and finish() runs before
// that local is returned.
Answered answerBox(UINT style, int button, const std::string& expected) {
  Answered answered;
  DialogDriver driver([&](DialogDriver& d) { answered.shown = d.answerMessageBox(boxCaption, expected, button); });
  answered.returned = MessageBoxA(nullptr, boxText, boxCaption, style);
  driver.finish();
  return answered;
}

TEST(DialogDriver, AnswersMessageBoxesWithTheButtonAskedFor) {
  struct Case {
    const char* name;
    UINT style;
    int button;
  };
  const Case cases[] = {
      {"Yes of a question", MB_YESNO | MB_ICONQUESTION, IDYES},
      {"No of a question", MB_YESNO | MB_ICONQUESTION, IDNO},
      {"OK of an information", MB_OK | MB_ICONINFORMATION, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Returned value and text are checked separately: the first shows which button took effect,
    // the second what the driver read from the box.
    Answered answered = answerBox(c.style, c.button, boxText);
    EXPECT_EQ(answered.returned, c.button);
    EXPECT_EQ(answered.shown, boxText);
  }
}

TEST(DialogDriver, ReportsAMessageOtherThanTheExpectedOneAndStillAnswers) {
  Answered answered;
  EXPECT_NONFATAL_FAILURE(answered = answerBox(MB_OK | MB_ICONINFORMATION, IDOK, "Missing source folder"),
                          "says \"Destination folder doesn't exist!\\nDo you want");
  EXPECT_EQ(answered.returned, IDOK);
  EXPECT_EQ(answered.shown, boxText);
}

}  // namespace
