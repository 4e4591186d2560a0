// DefDlgProcA, the window procedure of the dialog class "#32770": it hands
// each message to the dialog procedure kept at DWLP_DLGPROC, and does the
// default processing Windows documents for the messages that the dialog
// procedure leaves (returns FALSE for).
#include "platform/posix/user32/controls/ControlMessages.h"
#include "platform/posix/user32/dialogs/DialogAccess.h"
#include "platform/posix/user32/dialogs/DialogCreation.h"
#include "platform/posix/user32/dialogs/DialogFocus.h"

namespace win32posix {
namespace {

// For these the dialog procedure's return value is the result itself; for
// every other message TRUE means "the result is in DWLP_MSGRESULT".
bool answersDirectly(UINT message) {
  return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_COMPAREITEM ||
         message == WM_VKEYTOITEM || message == WM_CHARTOITEM || message == WM_QUERYDRAGICON ||
         message == WM_INITDIALOG;
}

// WM_NEXTDLGCTL: lParam's low word says whether wParam is the control itself
// or a direction (nonzero: the previous tab stop) from the focus.
void nextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
  HWND target = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                    : DialogFocus::nextTabItem(dialog, GetFocus(), wParam != 0);
  if (target != nullptr && IsChild(dialog, target)) DialogFocus::moveTo(dialog, target);
}

// The close box posts Cancel, unless there is a Cancel button and it is disabled.
void close(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel != nullptr && !IsWindowEnabled(cancel)) return;
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, control::buttonClicked), reinterpret_cast<LPARAM>(cancel));
}

// The screen has changed size: a DS_CENTER dialog goes to its new centre, as
// it would stand had it been made on this screen. Windows leaves dialogs
// where they are; a terminal's screen changes size far more often than a
// monitor's, and a dialog left where it was sits off to one side or is
// pushed against the edge.
void centreAgain(HWND dialog) {
  auto style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
  if ((style & DS_CENTER) == 0 || (style & WS_CHILD) != 0) return;
  RECT rect;
  GetWindowRect(dialog, &rect);
  POINT origin = DialogCreation::centredOnScreen(rect.right - rect.left, rect.bottom - rect.top);
  SetWindowPos(dialog, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT defaultIdOf(HWND dialog) {
  int id = DialogAccess::stateOf(dialog).defaultId;
  return id != 0 ? MAKELRESULT(id, DC_HASDEFID) : 0;
}

LRESULT defaultProcessing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_SHOWWINDOW:
      if (!wParam) DialogFocus::save(dialog);
      return DefWindowProcA(dialog, message, wParam, lParam);
    case WM_ACTIVATE:
      // Not DefWindowProcA's focus on the dialog itself: its control gets it back.
      if (LOWORD(wParam) != WA_INACTIVE) {
        DialogFocus::restore(dialog);
      } else {
        DialogFocus::save(dialog);
      }
      return 0;
    case WM_SETFOCUS:
      DialogFocus::restore(dialog);
      return 0;
    case DM_SETDEFID:
      DialogFocus::setDefaultId(dialog, static_cast<int>(wParam));
      return TRUE;
    case DM_GETDEFID:
      return defaultIdOf(dialog);
    case WM_NEXTDLGCTL:
      nextControl(dialog, wParam, lParam);
      return 0;
    case WM_SETFONT:
      DialogAccess::with(dialog, [&](DialogState& state) { state.font = reinterpret_cast<HFONT>(wParam); });
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(DialogAccess::stateOf(dialog).font);
    case WM_CLOSE:
      close(dialog);
      return 0;
    case WM_DISPLAYCHANGE:
      centreAgain(dialog);
      return DefWindowProcA(dialog, message, wParam, lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return 0;  // no brushes on the headless display; the back end picks the colours
    default:
      return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

}  // namespace
}  // namespace win32posix

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace win32posix;
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  bool isDialog = DialogAccess::isDialog(dialog);
  auto procedure = isDialog ? reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC)) : nullptr;
  INT_PTR handled = 0;
  if (procedure != nullptr) {
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    handled = procedure(dialog, message, wParam, lParam);
  }
  if (handled != 0) {
    if (answersDirectly(message)) return handled;
    return IsWindow(dialog) ? GetWindowLongPtrA(dialog, DWLP_MSGRESULT) : 0;
  }
  if (!IsWindow(dialog)) return 0;
  return defaultProcessing(dialog, message, wParam, lParam);
}
