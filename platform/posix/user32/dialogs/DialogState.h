// What the dialog manager keeps about a dialog beyond its extra window bytes:
// how it ends, its default button, where its focus goes back to, its font. It
// lives in the dialog's window record, so it is read and written under the
// window table's lock and goes away with the window.
#pragma once

#include "platform/win32.h"

namespace win32posix {

struct DialogState {
  bool isDialog = false;  // built by the dialog manager from a template
  bool modal = false;
  bool ended = false;  // EndDialog was called; the modal loop stops at its next turn
  INT_PTR result = 0;
  // A modal dialog's owner, disabled while it runs; enabled again once, at the end.
  HWND disabledOwner = nullptr;
  // DM_GETDEFID answers IDOK until the template or DM_SETDEFID names another, as Wine does.
  int defaultId = IDOK;
  // The control that had the focus when the dialog was last deactivated or hidden.
  HWND savedFocus = nullptr;
  HFONT font = nullptr;
};

}  // namespace win32posix
