/*
 * Builds a small form in memory, runs it modally and writes what happens to it into the object
 * that started it. The object's address travels as the dialog parameter, is stored in the window
 * at WM_INITDIALOG and is fetched again for each later message. Button clicks and close requests
 * are recorded first and only then decide whether the dialog ends. Both ways of ending go through
 * one function, which captures the controls' state before it calls EndDialog.
 */
#include "tests/driver/RecordingDialog.h"

#include "tests/driver/InMemoryDialog.h"

const char* const RecordingDialog::caption = "Driver test";
const char* const RecordingDialog::question = "Really go on?\nThe form is kept.";

INT_PTR RecordingDialog::run() {
  InMemoryDialog form(caption);
  form.button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP);
  form.button(IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP);
  form.label(labelId, "Label text");
  form.edit(editId);
  form.button(checkBoxId, "Option", BS_AUTOCHECKBOX | WS_TABSTOP);
  form.button(askId, "Ask", BS_PUSHBUTTON | WS_TABSTOP);
  form.button(disabledId, "Disabled", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED);
  return form.run(procedure, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK RecordingDialog::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Messages sent before this one, such as WM_SETFONT, find no object here and are answered with
    // FALSE below.
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    SetWindowTextA(GetDlgItem(dialog, editId), "initial");
    // TRUE lets the dialog manager give the focus to its default control.
    return TRUE;
  }
  auto* self = reinterpret_cast<RecordingDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (self == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND:
      // The edit's own notifications (EN_CHANGE and the like) are not clicks.
      if (HIWORD(wParam) == BN_CLICKED) self->onCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      ++self->closeMessages;
      if (!self->staysOpen) self->end(dialog, closedResult);
      return TRUE;
    default:
      return FALSE;
  }
}

void RecordingDialog::onCommand(HWND dialog, int id) {
  // Recorded before any decision, so a Cancel that staysOpen ignores still appears in clicks.
  clicks.push_back(id);
  // OK ends the dialog even when staysOpen is set, which leaves a way out of such a run.
  if (id == IDOK || (id == IDCANCEL && !staysOpen)) {
    end(dialog, id);
  } else if (id == askId) {
    int answer = MessageBoxA(dialog, question, caption, MB_YESNO | MB_ICONQUESTION);
    answers.push_back(answer);
    // After No the form stays up and can ask again, so answers may hold several entries for one
    // run.
    if (answer == IDYES) end(dialog, askId);
  }
}

void RecordingDialog::end(HWND dialog, INT_PTR result) {
  // Room for 255 characters and the terminator; GetWindowTextA cuts a longer text.
  char text[256] = {};
  GetWindowTextA(GetDlgItem(dialog, editId), text, static_cast<int>(sizeof text));
  textAtEnd = text;
  checkedAtEnd = SendMessageA(GetDlgItem(dialog, checkBoxId), BM_GETCHECK, 0, 0) == BST_CHECKED;
  EndDialog(dialog, result);
}
