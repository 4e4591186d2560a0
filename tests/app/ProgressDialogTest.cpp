#include <gtest/gtest.h>

#include <algorithm>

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

// The screen is painted at its own pace, yet every send of the job returns
// with its text or position held, and each control is let redraw after the
// last change the job made to it, before the dialog ends.
TEST_F(ProgressDialogTest, ControlsHoldEachTextAtOnceAndShowTheLastBeforeTheEnd) {
  for (int i = 0; i < 40; ++i) tree.writeFile("src/f/" + std::to_string(i) + ".txt", "f");
  std::vector<std::string> notHeld;
  dialog.onEvent = [&](RecordingProgressDialog& opened, const ProgressEvent& event) {
    HWND window = event.control == 0 ? opened.handle : GetDlgItem(opened.handle, event.control);
    if (event.message == WM_SETTEXT) {
      char text[512] = {};
      GetWindowTextA(window, text, sizeof text);
      if (event.text != text) notHeld.push_back(std::to_string(event.control) + " " + event.text + " / " + text);
    } else if (event.message == PBM_SETPOS &&
               SendMessageA(window, PBM_GETPOS, 0, 0) != static_cast<LRESULT>(event.wParam)) {
      notHeld.push_back("bar " + std::to_string(event.wParam));
    }
  };

  EXPECT_EQ(runJob(), 0);

  EXPECT_EQ(notHeld, Texts{});
  ASSERT_EQ(dialog.textsOf(IDC_SOURCE_PATH).size(), 41u);
  const bool paintsThroughProcedures =
      std::any_of(dialog.redraws.begin(), dialog.redraws.end(),
                  [](const ProgressEvent& redraw) { return redraw.message == WM_PAINT; });
  for (int control : {IDC_STATUS, IDC_SOURCE_PATH, IDC_TARGET_PATH, IDC_PROGRESS_BAR}) {
    SCOPED_TRACE(control);
    std::size_t lastChange = 0, lastAllowed = 0, lastPaint = 0;
    const ProgressEvent* lastRedraw = nullptr;
    for (const ProgressEvent& event : dialog.events) {
      if (event.control == control) lastChange = event.order;
    }
    for (const ProgressEvent& redraw : dialog.redraws) {
      if (redraw.control != control) continue;
      if (redraw.message == WM_SETREDRAW) lastRedraw = &redraw;
      if (redraw.message == WM_SETREDRAW && redraw.wParam == TRUE) lastAllowed = redraw.order;
      if (redraw.message == WM_PAINT) lastPaint = redraw.order;
    }
    ASSERT_NE(lastRedraw, nullptr) << "the control was never held from redrawing";
    EXPECT_EQ(lastRedraw->wParam, static_cast<WPARAM>(FALSE)) << "held again after each frame";
    EXPECT_GT(lastAllowed, lastChange) << "not redrawn after the job's last change";
    // Where the controls paint in their own procedures, the paint itself is seen.
    if (paintsThroughProcedures) {
      EXPECT_GT(lastPaint, lastChange);
    }
  }
}

}  // namespace
