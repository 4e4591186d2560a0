// What each standard control keeps about itself, beyond what every window
// has (text, style, enabled, rectangles). A display back end draws from it.
//
// The state lives with the window: its first extra bytes hold a pointer to
// it, as Windows keeps a control's data in the control's window. It is
// written by the control's procedure and read by a back end, both only while
// holding the window table's lock. A control's procedure reaches it through
// access, which takes the lock, finds the window and checks its kind:
//
//   ControlState::access<EditState>(window, LRESULT{0}, [](EditState& edit, WindowRecord& record) {
//     ...
//   });
//
// A back end, which already holds the lock while it walks the windows, asks
// stateOf(lock, record) and tells the kinds apart itself.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {

struct ControlState {
  virtual ~ControlState() = default;

  bool focused = false;

  // The state of a window of a standard control class; null for other windows
  // and for a control of another kind than asked.
  template <typename State>
  static State* of(const WindowTable::Lock& lock, const WindowRecord& record) {
    return dynamic_cast<State*>(stateOf(lock, record));
  }
  static ControlState* stateOf(const WindowTable::Lock& lock, const WindowRecord& record);

  // At WM_NCCREATE and WM_NCDESTROY; the window owns its state in between.
  static void attach(HWND window, std::unique_ptr<ControlState> state);
  static void detach(HWND window);

  // Runs body(state, record) under the lock; `fallback` when the window is
  // gone or is not a control of that kind.
  template <typename State, typename Result, typename Body>
  static Result access(HWND window, Result fallback, Body body) {
    return WindowAccess::with(window, fallback, [&](const WindowTable::Lock& lock, WindowRecord& record) -> Result {
      State* state = of<State>(lock, record);
      return state != nullptr ? body(*state, record) : fallback;
    });
  }

  // The extra window bytes a standard control class asks for.
  static constexpr int extraBytes = sizeof(ControlState*);
};

struct ButtonState : ControlState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;       // drawn pressed: BST_PUSHED
  bool mouseDown = false;    // pressed by the mouse, waiting for the button to come up
};

// A static has nothing beyond its text and style; the record tells a back end what it is.
struct StaticState : ControlState {
  HICON icon = nullptr;  // SS_ICON statics show it; message boxes keep theirs here
};

// Positions are byte offsets into the window's text; the caret is where the
// selection ends, the anchor where it started.
struct EditState : ControlState {
  size_t caret = 0;
  size_t anchor = 0;
  size_t firstVisible = 0;  // horizontal scroll: the byte offset of the first character shown
  size_t limit = 30000;

  size_t selectionStart() const { return caret < anchor ? caret : anchor; }
  size_t selectionEnd() const { return caret < anchor ? anchor : caret; }
};

struct ListBoxState : ControlState {
  std::vector<std::string> items;
  int selection = -1;  // LB_ERR: nothing selected
  int caretIndex = 0;  // the item that has the focus rectangle
  int topIndex = 0;
  bool selectionPending = false;  // clicked, LBN_SELCHANGE due when the button comes up
  int wheelRest = 0;              // wheel turned by less than a notch so far
};

struct ProgressState : ControlState {
  int low = 0;
  int high = 100;
  int position = 0;
  int step = 10;
};

}  // namespace win32posix
