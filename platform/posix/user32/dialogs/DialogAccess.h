// Reading and changing a dialog's state (DialogState in its window record)
// under the window table's lock, from any thread.
#pragma once

#include <vector>

#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {

class DialogAccess {
 public:
  // Runs change(DialogState&) under the lock; false when the window is gone
  // or was not built by the dialog manager.
  template <typename Change>
  static bool with(HWND dialog, Change change) {
    return WindowAccess::with(dialog, false, [&](const WindowTable::Lock&, WindowRecord& record) {
      if (!record.dialog.isDialog) return false;
      change(record.dialog);
      return true;
    });
  }

  static bool isDialog(HWND window) {
    return with(window, [](DialogState&) {});
  }

  // A copy of the state, or the defaults when the window is no dialog.
  static DialogState stateOf(HWND dialog) {
    DialogState copy;
    with(dialog, [&](DialogState& state) { copy = state; });
    return copy;
  }

  // The direct children, in template (tab) order, with their styles.
  struct Child {
    HWND window;
    DWORD style;
  };
  static std::vector<Child> childrenOf(HWND dialog) {
    std::vector<Child> result;
    WindowAccess::with(dialog, [&](const WindowTable::Lock& lock, WindowRecord& record) {
      for (HWND child : record.children) {
        if (WindowRecord* c = WindowTable::find(lock, child)) result.push_back(Child{child, c->style});
      }
    });
    return result;
  }
};

}  // namespace win32posix
