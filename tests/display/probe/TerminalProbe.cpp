// A program for the terminal tests: started on a pseudo-terminal, it shows a
// small dialog on whichever display the environment chooses and exits with
// the dialog's result.
#include <string>

#include "platform/posix/user32/dialogs/DialogTemplateWriter.h"
#include "platform/win32.h"

namespace {

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // The screen the dialog was placed on, for the tests to read.
    RECT screen;
    GetWindowRect(GetDesktopWindow(), &screen);
    std::string size = "screen " + std::to_string(screen.right - screen.left) + "x" +
                       std::to_string(screen.bottom - screen.top);
    SetDlgItemTextA(dialog, 100, size.c_str());
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  win32posix::DialogTemplateWriter t(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0,
                                     {0, 0, 120, 50}, "Probe dialog", 8, "MS Shell Dlg");
  t.addItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, {8, 8, 100, 12}, 100, 0x0081, "");
  t.addItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {8, 30, 50, 14}, IDOK, 0x0080, "OK");
  t.addItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {62, 30, 50, 14}, IDCANCEL, 0x0080, "Cancel");
  return static_cast<int>(DialogBoxIndirectParamA(instance, t.data(), nullptr, procedure, 0));
}
