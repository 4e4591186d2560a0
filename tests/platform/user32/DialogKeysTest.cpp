// IsDialogMessageA's keyboard interface in the modal loop: a key is posted to
// the focused control, and the table says which WM_COMMAND the dialog
// procedure gets and where the focus ends. The controls are the tests' own
// (TestControls), which answer WM_GETDLGCODE as the standard ones do, so the
// cases pin the dialog manager alone: a mnemonic clicks a button with
// BM_CLICK and leaves the focus to it, and these buttons do not take it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTemplateBuilder.h"
#include "RecordedDialog.h"
#include "TestControls.h"

namespace {

// Runs a modal dialog for each row of a table, posts the row's keys to the focused control and
// compares the commands, the focus and the edit's selection with the row. Everything happens
// inside runModal: afterInit sets the starting state and queues the keys followed by a marker
// message, and later reads the results and ends the dialog. The results are copied to locals
// because the controls are gone once runModal returns. The template's order matters, since Tab and
// label mnemonics follow it.
constexpr int labelId = 10;
constexpr int editId = 11;
constexpr int applyId = 12;
constexpr int checkId = 13;

struct Key {
  UINT message;
  WPARAM wParam;
};

// One row of the table. Each entry in commands begins with the control's id after the message
// name, so "WM_COMMAND 1 0" comes from IDOK, "2" is IDCANCEL, "12" Apply and "13" the check box.
struct KeyCase {
  const char* name;
  int startFocus;
  std::vector<Key> keys;
  bool shift;
  std::vector<std::string> commands;  // what reaches the dialog procedure
  int expectedFocus;
  bool editSelected;  // the edit had EM_SETSEL(0, -1) on the way
};

// Bit 29 of a key message's lParam, which says that ALT was held while the key was pressed.
const LPARAM altDown = 0x20000000;

class DialogKeysTest : public ::testing::TestWithParam<KeyCase> {
 protected:
  static void SetUpTestSuite() { TestControls::registerAll(); }
  static void TearDownTestSuite() { TestControls::unregisterAll(); }
};

// Posting a key message does not change the thread's key state, so Shift has to be put into the
// state table by hand. The high bit of an entry means that the key is down.
void setShift(bool down) {
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_SHIFT] = down ? 0x80 : 0;
  SetKeyboardState(state);
}

TEST_P(DialogKeysTest, KeyActsAsInADialog) {
  const KeyCase& c = GetParam();
  DialogTemplateBuilder t(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 200, 100);
  // Tab order is the order of these calls: edit, Apply, Check, OK, Cancel. The label has no
  // WS_TABSTOP, so Tab from Cancel wraps to the edit.
  t.control(TestControls::label, "&Name:", labelId, 0, 4, 4, 30, 8)
      .control(TestControls::edit, "text", editId, WS_TABSTOP, 40, 4, 80, 12)
      .control(TestControls::button, "&Apply", applyId, WS_TABSTOP | BS_PUSHBUTTON, 4, 30, 40, 14)
      .control(TestControls::check, "&Check", checkId, WS_TABSTOP, 50, 30, 60, 12)
      .control(TestControls::button, "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 60, 40, 14)
      .control(TestControls::button, "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 50, 60, 40, 14);
  RecordedDialog dialog;
  // A WM_COMMAND must not close the dialog, or later could not read the focus and the selection.
  dialog.endOnCommand = false;
  int focusId = 0;
  LRESULT selection = 0;
  dialog.afterInit = [&](HWND d) {
    SendMessageA(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, c.startFocus)), TRUE);
    // Comes after the focus change, which may itself select the edit's text. From 5, 5 a later
    // EM_SETSEL(0, -1) can be told apart.
    SendDlgItemMessageA(d, editId, EM_SETSEL, 5, 5);
    dialog.events.clear();
    setShift(c.shift);
    for (const Key& key : c.keys) {
      // Nothing is dispatched inside this loop, so the focus stays put and all keys of a row go to
      // the same control. The 1 is a repeat count.
      PostMessageA(GetFocus(), key.message, key.wParam, key.message == WM_SYSCHAR ? altDown : 1);
    }
    // Posted messages are taken in order, so this one comes up only after the keys.
    PostMessageA(d, WM_APP + 1, 0, 0);
  };
  dialog.later = [&](HWND d) {
    // The key state belongs to the thread and would otherwise leak into the next case.
    setShift(false);
    focusId = GetDlgCtrlID(GetFocus());
    selection = SendDlgItemMessageA(d, editId, EM_GETSEL, 0, 0);
    EndDialog(d, IDOK);
  };
  dialog.runModal(t.get());
  std::vector<std::string> commands;
  for (const std::string& event : dialog.events) {
    if (event.rfind("WM_COMMAND", 0) == 0) commands.push_back(event);
  }
  EXPECT_EQ(commands, c.commands);
  EXPECT_EQ(focusId, c.expectedFocus);
  // EM_GETSEL answers the start in the low word and the end in the high word; an untouched edit
  // still has 5 in both.
  EXPECT_EQ(selection == MAKELONG(0, -1), c.editSelected);
}

const std::vector<std::string> none;

// The mnemonic rows show that case is ignored: 'C' finds "&Check" and 'a' finds "&Apply". "Cancel"
// has no ampersand and so does not compete for 'C'. A label cannot take the focus, so 'n' passes
// from "&Name:" to the edit behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogKeysTest,
    ::testing::Values(
        KeyCase{"TabMovesToTheNextTabStop", editId, {{WM_KEYDOWN, VK_TAB}}, false, none, applyId, false},
        KeyCase{"TabWrapsToTheFirst", IDCANCEL, {{WM_KEYDOWN, VK_TAB}}, false, none, editId, true},
        KeyCase{"ShiftTabWrapsBackwards", editId, {{WM_KEYDOWN, VK_TAB}}, true, none, IDCANCEL, false},
        KeyCase{"ShiftTabIntoAnEditSelectsItsText", applyId, {{WM_KEYDOWN, VK_TAB}}, true, none, editId, true},
        KeyCase{"EnterInAnEditPressesTheDefault", editId, {{WM_KEYDOWN, VK_RETURN}}, false, {"WM_COMMAND 1 0"},
                editId, false},
        KeyCase{"EnterPressesTheFocusedPushButton", applyId, {{WM_KEYDOWN, VK_RETURN}}, false, {"WM_COMMAND 12 0"},
                applyId, false},
        KeyCase{"EscapeSendsCancel", checkId, {{WM_KEYDOWN, VK_ESCAPE}}, false, {"WM_COMMAND 2 0"}, checkId, false},
        KeyCase{"SpaceIsTheButtonsOwnKey", applyId, {{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_SPACE}}, false,
                {"WM_COMMAND 12 0"}, applyId, false},
        KeyCase{"AltLetterPressesTheButtonWithThatMnemonic", editId, {{WM_SYSCHAR, 'a'}}, false, {"WM_COMMAND 12 0"},
                editId, false},
        KeyCase{"LetterOnAButtonActsAsAMnemonic", applyId, {{WM_CHAR, 'C'}}, false, {"WM_COMMAND 13 0"}, applyId,
                false},
        KeyCase{"LetterInAnEditIsTyped", editId, {{WM_CHAR, 'a'}}, false, none, editId, false},
        KeyCase{"LabelMnemonicFocusesTheControlAfterIt", applyId, {{WM_SYSCHAR, 'n'}}, false, none, editId, true}),
    [](const ::testing::TestParamInfo<KeyCase>& named) { return named.param.name; });

// Uses no fixture, so it registers and unregisters the control classes itself. The key goes to the
// focused OK button, not to the check box it names, so the dialog manager has to find the target.
TEST(DialogKeysCheckTest, MnemonicOfACheckBoxTogglesIt) {
  TestControls::registerAll();
  DialogTemplateBuilder t(WS_POPUP | WS_CAPTION, 200, 100);
  t.control(TestControls::button, "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON)
      .control(TestControls::check, "&Check", checkId, WS_TABSTOP, 50, 30, 60, 12);
  RecordedDialog dialog;
  dialog.endOnCommand = false;
  LRESULT checked = 0;
  dialog.afterInit = [&](HWND d) {
    PostMessageA(GetFocus(), WM_SYSCHAR, 'c', altDown);
    PostMessageA(d, WM_APP + 1, 0, 0);
  };
  dialog.later = [&](HWND d) {
    checked = SendDlgItemMessageA(d, checkId, BM_GETCHECK, 0, 0);
    EndDialog(d, IDOK);
  };
  dialog.runModal(t.get());
  EXPECT_EQ(checked, 1);
  TestControls::unregisterAll();
}

}  // namespace
