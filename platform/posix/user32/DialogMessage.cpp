// IsDialogMessageA, as far as it does not depend on the dialog manager: it
// decides whether a queued message belongs to a dialog - the dialog's window
// or one of its descendants - and if so processes it in place of the caller's
// TranslateMessage and DispatchMessageA. The dialog manager's keyboard
// interface (Tab and the arrow keys between controls, Enter and Escape as
// commands, mnemonics) is not done here; it belongs with the dialog manager.
#include "platform/win32.h"

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG message) {
  if (message == nullptr || !IsWindow(dialog)) return FALSE;
  if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
  TranslateMessage(message);
  DispatchMessageA(message);
  return TRUE;
}
