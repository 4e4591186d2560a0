#include <gtest/gtest.h>

#include "framework/AppBase.h"
#include "framework/Dialog.h"
#include "framework/DialogProcedure.h"
#include "framework/EntryPoint.h"
#include "framework/ModelessDialogList.h"
#include "resources/resource.h"

namespace {

// A dialog opened without runModal, the way a modeless one must be: its mode
// flags cleared before the window exists, its template run by
// CreateDialogParamA with dialogProcedure and its own address.
class ModelessDialog : public Dialog {
 public:
  ModelessDialog() : Dialog(IDD_SETTINGS, nullptr) {
    modal = false;
    ownLoop = false;
  }
  bool open() {
    return CreateDialogParamA(instanceHandle, MAKEINTRESOURCEA(templateId), owner, dialogProcedure,
                              reinterpret_cast<LPARAM>(static_cast<WindowBase*>(this))) != nullptr;
  }
  bool filterMessage(UINT message, WPARAM, LPARAM, LRESULT*) override {
    if (message == WM_APP) ++appMessages;
    return false;
  }
  int appMessages = 0;
};

class PumpOnly : public AppBase {};

class ModelessDialogs : public ::testing::Test {
 protected:
  void SetUp() override { instanceHandle = GetModuleHandleA(nullptr); }
  void TearDown() override { instanceHandle = nullptr; }
};

bool listed(HWND window) { return ModelessDialogList::indexOf(window) >= 0; }

// Pumps until the queue is empty.
void pumpQueued(AppBase& app) {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) != 0) {
    ASSERT_TRUE(app.pumpMessage(&message));
  }
}

TEST_F(ModelessDialogs, AreListedWhileTheirWindowsLiveAndGetTheirQueuedMessages) {
  const int before = ModelessDialogList::count();
  ModelessDialog first, second;
  ASSERT_TRUE(first.open());
  ASSERT_TRUE(second.open());
  HWND firstWindow = first.handle, secondWindow = second.handle;
  EXPECT_TRUE(listed(firstWindow));
  EXPECT_TRUE(listed(secondWindow));
  EXPECT_EQ(ModelessDialogList::count(), before + 2);

  PumpOnly app;
  ASSERT_TRUE(PostMessageA(secondWindow, WM_APP, 0, 0));
  ASSERT_TRUE(PostMessageA(GetDlgItem(firstWindow, IDC_SOURCE_EDIT), WM_APP, 0, 0));
  ASSERT_TRUE(PostMessageA(firstWindow, WM_APP, 0, 0));
  pumpQueued(app);
  // Each message went to its own dialog exactly once; the one for the edit
  // reached the edit, not the dialog.
  EXPECT_EQ(second.appMessages, 1);
  EXPECT_EQ(first.appMessages, 1);

  // end in the modeless mode destroys the window, which leaves the list.
  first.end(0);
  EXPECT_EQ(first.handle, nullptr);
  EXPECT_FALSE(IsWindow(firstWindow));
  EXPECT_FALSE(listed(firstWindow));
  EXPECT_TRUE(listed(secondWindow));
}

TEST_F(ModelessDialogs, DestructorDestroysTheWindowAndUnlistsIt) {
  HWND window = nullptr;
  {
    ModelessDialog dialog;
    ASSERT_TRUE(dialog.open());
    window = dialog.handle;
    EXPECT_TRUE(listed(window));
  }
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(listed(window));
}

TEST_F(ModelessDialogs, ModalDialogIsNeverListed) {
  class Probe : public Dialog {
   public:
    Probe() : Dialog(IDD_SETTINGS, nullptr) {}
    bool onInitDialog() override {
      wasListed = listed(handle);
      end(0);
      return true;
    }
    bool wasListed = true;
  } dialog;
  dialog.runModal();
  EXPECT_FALSE(dialog.wasListed);
}

}  // namespace
