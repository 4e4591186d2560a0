/*
 * Runs a modal dialog on its owner's messages and ends it through flags in the dialog's state.
 * `end` only records the outcome and wakes the queue; `run` notices at its next turn, and it alone
 * destroys the window. Either may release the owner first.
 */
#include "platform/posix/user32/dialogs/ModalLoop.h"

#include "platform/posix/user32/dialogs/DialogAccess.h"

namespace win32posix {
namespace {

bool hasEnded(HWND dialog) {
  // Stays true when no state is found, so a dialog destroyed meanwhile also stops the loop.
  bool ended = true;
  DialogAccess::with(dialog, [&](DialogState& state) { ended = state.ended; });
  return ended;
}

void hide(HWND dialog) {
  SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Wine enables the owner at the end even when it was disabled before the
// dialog, and so does this layer: the owner is enabled once, whatever its state was.
void ModalLoop::releaseOwner(HWND dialog) {
  HWND owner = nullptr;
  DialogAccess::with(dialog, [&](DialogState& state) {
    // Taken and cleared in one step, so when `end` has released the owner, the call from `run`
    // finds null and does nothing.
    owner = state.disabledOwner;
    state.disabledOwner = nullptr;
  });
  if (owner != nullptr) EnableWindow(owner, TRUE);
}

INT_PTR ModalLoop::run(HWND dialog) {
  bool shown = false;
  MSG message;
  while (IsWindow(dialog) && !hasEnded(dialog)) {
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (!shown) {
        // Showing the dialog may queue messages, so the loop polls again before it first sleeps.
        shown = true;
        if (!IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
      } else {
        WaitMessage();
      }
      continue;
    }
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // for the caller's own loop
      break;
    }
    if (!IsDialogMessageA(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  INT_PTR result = 0;
  // Read before DestroyWindow, which takes the state with it; 0 if the window is already gone.
  DialogAccess::with(dialog, [&](DialogState& state) { result = state.result; });
  if (IsWindow(dialog)) {
    releaseOwner(dialog);
    hide(dialog);
    DestroyWindow(dialog);
  }
  return result;
}

BOOL ModalLoop::end(HWND dialog, INT_PTR result) {
  bool modal = false;
  if (!DialogAccess::with(dialog, [&](DialogState& state) {
        state.ended = true;
        state.result = result;
        modal = state.modal;
      })) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // From another thread only the result is recorded; `run` then does the rest.
  if (GetWindowThreadProcessId(dialog, nullptr) == GetCurrentThreadId()) {
    if (modal) releaseOwner(dialog);
    hide(dialog);
  }
  PostMessageA(dialog, WM_NULL, 0, 0);
  return TRUE;
}

}  // namespace win32posix

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) { return win32posix::ModalLoop::end(dialog, result); }
