/*
 * Runs a dialog and notes in the recorder what its dialog procedure receives. Each starter keeps
 * the recorder in `current` only while the create call runs, and WM_INITDIALOG stores it in the
 * dialog's own DWLP_USER slot. From then on a message finds its recorder through the window, which
 * is what lets a modeless dialog go on recording after `current` is cleared.
 */
#include "RecordedDialog.h"

namespace {

// The recorder of the dialog being made; messages before WM_INITDIALOG carry none.
RecordedDialog* current = nullptr;

RecordedDialog* recorderOf(HWND dialog) {
  // The slot reads zero until WM_INITDIALOG fills it, so an earlier WM_SETFONT falls back to
  // `current`.
  auto* recorder = reinterpret_cast<RecordedDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  return recorder != nullptr ? recorder : current;
}

}  // namespace

INT_PTR RecordedDialog::runModal(LPCDLGTEMPLATEA dialogTemplate, HWND owner, LPARAM param) {
  current = this;
  INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate, owner, procedure, param);
  current = nullptr;
  return result;
}

INT_PTR RecordedDialog::runResource(int id, HWND owner) {
  current = this;
  INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), owner, procedure, 0);
  current = nullptr;
  return result;
}

HWND RecordedDialog::createModeless(LPCDLGTEMPLATEA dialogTemplate, HWND owner) {
  current = this;
  HWND made = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate, owner, procedure, 0);
  current = nullptr;
  return made;
}

INT_PTR CALLBACK RecordedDialog::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  RecordedDialog* self = recorderOf(dialog);
  if (self == nullptr) return FALSE;
  switch (message) {
    case WM_SETFONT:
      self->events.push_back(GetWindow(dialog, GW_CHILD) == nullptr ? "dialog WM_SETFONT before its controls"
                                                                    : "dialog WM_SETFONT after a control");
      return FALSE;
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
      self->dialog = dialog;
      self->initFocusId = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
      self->initParam = lParam;
      self->events.push_back("dialog WM_INITDIALOG");
      if (self->atInit) self->atInit(dialog);
      PostMessageA(dialog, WM_APP, 0, 0);
      // TRUE lets the dialog manager focus the control named in wParam; FALSE keeps the focus that
      // `atInit` may have set.
      return self->initResult;
    case WM_APP:
      if (self->afterInit) self->afterInit(dialog);
      return TRUE;
    case WM_APP + 1:
      if (self->later) self->later(dialog);
      return TRUE;
    case WM_COMMAND:
      self->events.push_back("WM_COMMAND " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
      if (self->endOnCommand && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // For a modal dialog this id becomes the result of runModal or runResource: 1 for IDOK, 2
        // for IDCANCEL.
        EndDialog(dialog, LOWORD(wParam));
      }
      return TRUE;
    case WM_NCDESTROY:
      self->destroyed = true;
      return FALSE;
    default:
      return FALSE;
  }
}
