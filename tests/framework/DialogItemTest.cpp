/*
 * Exercises DialogItem on the real controls of a settings dialog. Each body runs inside
 * onInitDialog, when the controls exist, and the host ends the dialog as soon as the body returns,
 * so no user input is needed. The cases cover the text round trip, two items on one control,
 * binding by hand, and items without a control. The fixture supplies the module handle that
 * WinMain would otherwise have set.
 */
#include "framework/DialogItem.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/Dialog.h"
#include "framework/EntryPoint.h"
#include "resources/resource.h"

namespace {

// The WM_GETTEXT buffer sizes a control was asked with, seen by a plain
// subclass procedure put in front of the edit's own.
std::vector<WPARAM> getTextSizes;
// Must be set before the counting procedure receives a message, since that forwards everything
// through it. The edit belongs to the thread that installs the hook, so no message is handled
// between the swap and the assignment.
WNDPROC editProcedure = nullptr;

LRESULT CALLBACK countingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETTEXT) getTextSizes.push_back(wParam);
  return CallWindowProcA(editProcedure, window, message, wParam, lParam);
}

// Runs the settings template and hands its window to the test while it is up.
class ItemHost : public Dialog {
 public:
  // The body is kept as a plain function pointer, so only lambdas without captures fit; what they
  // need comes through the host argument.
  template <typename Body>
  explicit ItemHost(Body body) : Dialog(IDD_SETTINGS, nullptr), run(body) {}
  bool onInitDialog() override {
    run(*this);
    end(0);
    return true;
  }
  void (*run)(ItemHost&);
};

class DialogItems : public ::testing::Test {
 protected:
  void SetUp() override { instanceHandle = GetModuleHandleA(nullptr); }
  void TearDown() override { instanceHandle = nullptr; }
};

TEST_F(DialogItems, GetTextAsksForLengthPlusOneAndReturnsTheText) {
  ItemHost host([](ItemHost& dialog) {
    DialogItem edit(IDC_MASK_EDIT, &dialog);
    // A failed ASSERT returns from the lambda alone; onInitDialog still goes on to end(0), so the
    // modal run finishes.
    ASSERT_NE(edit.handle, nullptr);
    editProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(edit.handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(countingProcedure)));

    struct Case {
      const char* text;
      WPARAM bufferSize;
    };
    // The size is the text's length plus the terminator: "*.txt" has 5 characters and asks for 6,
    // the 18 characters of the last text ask for 19.
    for (const Case& c : {Case{"", 1}, Case{"*.txt", 6}, Case{"a longer mask text", 19}}) {
      getTextSizes.clear();
      EXPECT_TRUE(edit.setText(c.text));
      EXPECT_EQ(edit.getText(), c.text);
      // Comparing with a one-element vector also proves that getText sends WM_GETTEXT once; a
      // second request would fail the test even with the right size.
      EXPECT_EQ(getTextSizes, std::vector<WPARAM>{c.bufferSize}) << c.text;
    }
    // Puts the edit's own procedure back before the dialog is torn down, so later messages no
    // longer pass through the counter.
    SetWindowLongPtrA(edit.handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProcedure));
  });
  host.runModal();
}

TEST_F(DialogItems, TwoItemsOnOneControlShareItAndLeaveItAlone) {
  ItemHost host([](ItemHost& dialog) {
    HWND control = GetDlgItem(dialog.handle, IDC_SOURCE_EDIT);
    // Compared again after one item is gone, to show that neither building nor destroying an item
    // replaces the control's procedure.
    WNDPROC before = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_WNDPROC));
    DialogItem kept(IDC_SOURCE_EDIT, &dialog);
    {
      // The inner scope destroys this item while the other still refers to the same control. If
      // the destructor destroyed the window, kept would be left with a dead handle.
      DialogItem dropped(IDC_SOURCE_EDIT, &dialog);
      EXPECT_EQ(dropped.handle, kept.handle);
      dropped.setText("C:\\in");
      EXPECT_EQ(kept.getText(), "C:\\in");
    }
    EXPECT_TRUE(IsWindow(control));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_WNDPROC)), before);
    EXPECT_EQ(kept.getText(), "C:\\in");
    kept.setText("D:\\out");
    EXPECT_EQ(DialogItem(IDC_SOURCE_EDIT, &dialog).getText(), "D:\\out");
  });
  host.runModal();
}

TEST_F(DialogItems, DefaultBuiltItemIsBoundLaterByItsOwner) {
  ItemHost host([](ItemHost& dialog) {
    DialogItem items[2];
    EXPECT_EQ(items[0].handle, nullptr);
    // Assigning the handle is all the binding there is; no id or parent has to be given
    // afterwards.
    items[0].handle = GetDlgItem(dialog.handle, IDC_SEPARATOR_EDIT);
    items[0].setText("-");
    EXPECT_EQ(items[0].getText(), "-");
  });
  host.runModal();
}

TEST_F(DialogItems, UnknownIdOrNoParentGivesAnItemThatDoesNothing) {
  ItemHost host([](ItemHost& dialog) {
    // No control has this id, so the handle stays null; setText then reports false and getText
    // gives an empty string.
    DialogItem missing(4711, &dialog);
    EXPECT_EQ(missing.handle, nullptr);
    EXPECT_FALSE(missing.setText("x"));
    EXPECT_EQ(missing.getText(), "");
  });
  host.runModal();
  // Built outside a running dialog: with a null parent there is no window to search, and the item
  // must still be usable.
  DialogItem orphan(IDC_SOURCE_EDIT, nullptr);
  EXPECT_EQ(orphan.handle, nullptr);
  EXPECT_EQ(orphan.getText(), "");
}

TEST_F(DialogItems, SetTextOnADialogSetsItsCaption) {
  ItemHost host([](ItemHost& dialog) {
    EXPECT_TRUE(dialog.setText("Kelvane"));
    char caption[32] = {};
    GetWindowTextA(dialog.handle, caption, sizeof caption);
    EXPECT_STREQ(caption, "Kelvane");
  });
  host.runModal();
}

}  // namespace
