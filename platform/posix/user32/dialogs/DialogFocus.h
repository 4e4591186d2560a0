// The dialog manager's keyboard focus: the tab order (WS_TABSTOP) and the
// groups (WS_GROUP) among a dialog's controls, moving the focus the way
// WM_NEXTDLGCTL does (an edit's text selected, the default push button
// following a focused push button), and the focus a dialog gives back when it
// is activated again.
#pragma once

#include "platform/win32.h"

namespace win32posix {

class DialogFocus {
 public:
  // GetNextDlgTabItem: the next (or previous) visible, enabled WS_TABSTOP
  // control after `control`, wrapping; from the start when `control` is null.
  // Without any such control: `control` itself, or the first control.
  static HWND nextTabItem(HWND dialog, HWND control, bool previous);
  // GetNextDlgGroupItem: the next (or previous) visible, enabled control of
  // `control`'s group, wrapping within the group.
  static HWND nextGroupItem(HWND dialog, HWND control, bool previous);

  static void moveTo(HWND dialog, HWND control);
  static void save(HWND dialog);
  // Back to the saved control, else to the first tab stop.
  static void restore(HWND dialog);
  // DM_SETDEFID: the new default's button style is set, the old one's reset.
  static void setDefaultId(HWND dialog, int id);

  static UINT dialogCodeOf(HWND control, WPARAM key = 0, LPMSG message = nullptr);
};

}  // namespace win32posix
