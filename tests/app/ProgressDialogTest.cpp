#include <gtest/gtest.h>

#include "resources/resource.h"
#include "tests/app/CopyJobFixture.h"

namespace {

using Texts = std::vector<std::string>;

class ProgressDialogTest : public CopyJobFixture {
 protected:
  void SetUp() override {
    CopyJobFixture::SetUp();
    tree.writeFile("src/a.txt", "a");
    settle(tree.path("out"), ".");
  }
};

TEST_F(ProgressDialogTest, OpensWithCaptionIconAndListingStatus) {
  std::vector<std::string> atOpening;
  LRESULT bigIcon = 0;
  dialog.afterInit = [&](RecordingProgressDialog& opened) {
    for (const ProgressEvent& event : opened.events) atOpening.push_back(std::to_string(event.control) + " " + event.text);
    bigIcon = SendMessageA(opened.handle, WM_GETICON, ICON_BIG, 0);
  };

  EXPECT_EQ(runJob(), 0);

  EXPECT_EQ(atOpening, (Texts{"0 Kelvane", "1031 Listing files ...", "1035 ", "1036 "}));
  EXPECT_NE(bigIcon, 0);
}

// Cancel, Escape (IDCANCEL too), the close box and OK leave the dialog open:
// the job, which still runs its set-up, closes it.
TEST_F(ProgressDialogTest, NoUserActionClosesTheDialog) {
  bool openAfterActions = false;
  bool cancelledAfterOk = true;
  int resultAfterActions = 0;
  dialog.afterInit = [&](RecordingProgressDialog& opened) {
    // end() records its result first, so an unexpected end shows here.
    opened.result = 7;
    SendMessageA(opened.handle, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    cancelledAfterOk = opened.cancelRequested;
    SendMessageA(opened.handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    SendMessageA(opened.handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    SendMessageA(opened.handle, WM_CLOSE, 0, 0);
    openAfterActions = IsWindow(opened.handle) != 0;
    resultAfterActions = opened.result;
  };

  EXPECT_EQ(runJob(), 0);

  EXPECT_FALSE(cancelledAfterOk);
  EXPECT_TRUE(openAfterActions);
  EXPECT_EQ(resultAfterActions, 7);
  EXPECT_TRUE(dialog.cancelRequested);
  EXPECT_EQ(dialog.textsOf(IDC_STATUS), (Texts{"Listing files ...", "Copying:"}));
  EXPECT_FALSE(tree.exists("out/a.txt"));
}

TEST_F(ProgressDialogTest, OkLetsTheJobRunToItsEnd) {
  dialog.afterInit = [](RecordingProgressDialog& opened) {
    SendMessageA(opened.handle, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };

  EXPECT_EQ(runJob(), 0);

  EXPECT_EQ(tree.readFile("out/a.txt"), "a");
}

// Nothing but the job ends this dialog, so without a job it must end itself.
TEST_F(ProgressDialogTest, AWorkerThatCannotStartEndsTheDialogAtOnce) {
  dialog.failWorker = true;

  EXPECT_EQ(runJob(), 0);

  EXPECT_EQ(dialog.textsOf(IDC_STATUS), (Texts{"Listing files ..."}));
  EXPECT_FALSE(tree.exists("out"));
  EXPECT_EQ(dialog.handle, nullptr);
}

}  // namespace
