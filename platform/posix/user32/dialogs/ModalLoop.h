// The modal loop of DialogBoxParamA: the dialog is shown once the queue is
// first empty, then messages go through IsDialogMessageA (or are translated
// and dispatched) until EndDialog; the owner is enabled again and the dialog
// destroyed before the loop returns the dialog's result. EndDialog from
// another thread wakes the loop with a posted WM_NULL.
#pragma once

#include "platform/win32.h"

namespace win32posix {

class ModalLoop {
 public:
  static INT_PTR run(HWND dialog);
  // EndDialog: records the result and, on the dialog's own thread, enables
  // the owner and hides the dialog at once, as Wine does.
  static BOOL end(HWND dialog, INT_PTR result);

 private:
  static void releaseOwner(HWND dialog);
};

}  // namespace win32posix
