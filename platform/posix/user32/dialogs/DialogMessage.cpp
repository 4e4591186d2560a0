// IsDialogMessageA: the dialog manager's keyboard interface for a message
// that belongs to the dialog (its window or a descendant). The focused
// control's WM_GETDLGCODE says which keys it keeps for itself; the others
// move the focus (Tab, Shift+Tab, the arrow keys within a group), press a
// button (Enter: the focused push button, else the default one; Escape:
// IDCANCEL) or act on a mnemonic. Space is the focused button's own key, as
// on Windows: it reaches the button, which clicks itself or toggles its check.
// Everything else is translated and dispatched as the caller would have.
#include "platform/posix/user32/controls/ControlMessages.h"
#include "platform/posix/user32/dialogs/DialogFocus.h"
#include "platform/posix/user32/dialogs/DialogMnemonics.h"

namespace win32posix {
namespace {

bool shiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

void command(HWND dialog, int id, HWND control) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, control::buttonClicked), reinterpret_cast<LPARAM>(control));
}

// Enter: a focused push button presses itself; otherwise the default button,
// or IDOK when the dialog names none. A disabled button is not pressed.
void enter(HWND dialog, HWND focus, UINT code) {
  if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0 && IsWindowEnabled(focus)) {
    command(dialog, GetDlgCtrlID(focus), focus);
    return;
  }
  LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  int id = HIWORD(defaultId) == DC_HASDEFID ? static_cast<int>(LOWORD(defaultId)) : IDOK;
  HWND button = GetDlgItem(dialog, id);
  if (button == nullptr || IsWindowEnabled(button)) command(dialog, id, button);
}

void arrow(HWND dialog, HWND focus, WPARAM key) {
  bool previous = key == VK_LEFT || key == VK_UP;
  HWND next = DialogFocus::nextGroupItem(dialog, focus, previous);
  if (next == nullptr || next == focus) return;
  SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
  if ((DialogFocus::dialogCodeOf(next) & DLGC_RADIOBUTTON) != 0) SendMessageA(next, control::buttonClick, 0, 0);
}

// True when the key was the dialog manager's.
bool keyDown(HWND dialog, LPMSG message, UINT code) {
  if ((code & DLGC_WANTALLKEYS) != 0) return false;
  HWND focus = message->hwnd;
  switch (message->wParam) {
    case VK_TAB:
      if ((code & DLGC_WANTTAB) != 0) return false;
      SendMessageA(dialog, WM_NEXTDLGCTL, shiftDown() ? 1 : 0, 0);
      return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      if ((code & DLGC_WANTARROWS) != 0) return false;
      arrow(dialog, focus, message->wParam);
      return true;
    case VK_ESCAPE:
    case VK_CANCEL:
      command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
      return true;
    case VK_RETURN:
      enter(dialog, focus, code);
      return true;
    default:
      return false;
  }
}

bool character(HWND dialog, LPMSG message, UINT code) {
  if ((code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0) return false;
  char typed = static_cast<char>(message->wParam);
  if (typed == '\t') return (code & DLGC_WANTTAB) == 0;  // the Tab key already moved the focus
  return DialogMnemonics::press(dialog, message->hwnd, typed);
}

bool handled(HWND dialog, LPMSG message) {
  switch (message->message) {
    case WM_KEYDOWN:
      return keyDown(dialog, message,
                     DialogFocus::dialogCodeOf(message->hwnd, message->wParam, message));
    case WM_CHAR:
      return character(dialog, message,
                       DialogFocus::dialogCodeOf(message->hwnd, message->wParam, message));
    case WM_SYSCHAR:
      return DialogMnemonics::press(dialog, message->hwnd, static_cast<char>(message->wParam));
    default:
      return false;
  }
}

}  // namespace
}  // namespace win32posix

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG message) {
  if (message == nullptr || !IsWindow(dialog)) return FALSE;
  if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
  if (!win32posix::handled(dialog, message)) {
    TranslateMessage(message);
    DispatchMessageA(message);
  }
  return TRUE;
}
