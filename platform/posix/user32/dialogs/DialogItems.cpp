// The dialog-item shorthands (SendDlgItemMessageA, SetDlgItemTextA,
// GetDlgItemTextA) and the dialog-unit conversions (MapDialogRect,
// GetDialogBaseUnits), which use the headless display's fixed base units.
#include "platform/posix/user32/dialogs/DialogUnits.h"

using win32posix::DialogUnits;

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  // A missing control gives 0, which the caller cannot tell from a control that answered 0.
  return control != nullptr ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SetWindowTextA(control, text) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount) {
  // Emptied before the lookup, so that a missing control leaves an empty string and not the
  // buffer's old contents.
  if (text != nullptr && maxCount > 0) text[0] = '\0';
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? static_cast<UINT>(GetWindowTextA(control, text, maxCount)) : 0;
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
  if (rect == nullptr || !IsWindow(dialog)) {
    // A null rectangle decides the error even when the window is invalid too.
    SetLastError(rect == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Converted in place, so a second call would scale the pixels again. Right and bottom are edges
  // here, not a width and height.
  rect->left = DialogUnits::toPixelsX(rect->left);
  rect->right = DialogUnits::toPixelsX(rect->right);
  rect->top = DialogUnits::toPixelsY(rect->top);
  rect->bottom = DialogUnits::toPixelsY(rect->bottom);
  return TRUE;
}

// The horizontal unit is in the low word, the vertical one in the high word.
LONG WINAPI GetDialogBaseUnits() { return MAKELONG(DialogUnits::baseX, DialogUnits::baseY); }
