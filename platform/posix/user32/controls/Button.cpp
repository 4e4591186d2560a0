// The BUTTON class: push buttons, the default push button, check boxes and
// radio buttons. A click happens when the mouse button or the Space key comes
// up on a pushed button, as on Windows; BN_CLICKED goes to the parent after
// an automatic button has changed its check state.
#include "platform/posix/user32/controls/ControlNotification.h"
#include "platform/posix/user32/controls/ControlState.h"
#include "platform/posix/user32/controls/StandardControls.h"

namespace win32posix {
namespace {

// The type is one number in the low style bits and must be compared whole: BS_AUTOCHECKBOX is 3,
// which contains the bits of both BS_DEFPUSHBUTTON and BS_CHECKBOX.
DWORD typeOf(DWORD style) { return style & BS_TYPEMASK; }

bool isCheckable(DWORD style) {
  switch (typeOf(style)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
      return true;
    default:
      return false;
  }
}

bool isThreeState(DWORD style) { return typeOf(style) == BS_3STATE || typeOf(style) == BS_AUTO3STATE; }

LRESULT dialogCode(DWORD style) {
  switch (typeOf(style)) {
    case BS_PUSHBUTTON:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      // A group box only frames other controls, so it answers as a static and not as a button.
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

DWORD styleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

// What clicking does to the check state of an automatic button.
UINT checkAfterClick(DWORD style, UINT check) {
  switch (typeOf(style)) {
    case BS_AUTOCHECKBOX:
      return check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    case BS_AUTO3STATE:
      // Cycles unchecked 0, checked 1, indeterminate 2 and back to 0.
      return (check + 1) % 3;
    case BS_AUTORADIOBUTTON:
      // Clicking a checked radio button leaves it checked.
      return BST_CHECKED;
    default:
      // The types that are not automatic keep their state; the parent changes it with BM_SETCHECK
      // when BN_CLICKED arrives.
      return check;
  }
}

void click(HWND window) {
  // The new state is stored before the parent hears of it, so a handler that asks BM_GETCHECK gets
  // the new value. The notification is sent outside access, with the lock released, because it
  // runs the parent's code.
  ControlState::access<ButtonState>(window, 0, [](ButtonState& state, WindowRecord& record) {
    state.check = checkAfterClick(record.style, state.check);
    return 0;
  });
  ControlNotification::send(window, BN_CLICKED);
}

// Releases a pushed button; true when it was pushed.
bool release(HWND window) {
  // Reads and clears in one access, so one press cannot produce two clicks.
  return ControlState::access<ButtonState>(window, false, [](ButtonState& state, WindowRecord&) {
    bool was = state.pushed;
    state.pushed = false;
    state.mouseDown = false;
    return was;
  });
}

void setPushed(HWND window, bool pushed) {
  // Leaves mouseDown alone, so a button pushed by Space or BM_SETSTATE does not react to a mouse
  // button coming up.
  ControlState::access<ButtonState>(window, 0, [pushed](ButtonState& state, WindowRecord&) {
    state.pushed = pushed;
    return 0;
  });
}

bool inside(HWND window, LPARAM point) {
  RECT client;
  GetClientRect(window, &client);
  // The coordinates are signed 16-bit values: 0xFFFF is -1, left of or above the client area.
  // Without the cast it would read as 65535.
  int x = static_cast<short>(LOWORD(point)), y = static_cast<short>(HIWORD(point));
  return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void mouseDown(HWND window) {
  // Moving the focus sends messages to windows, so it happens before the state is touched and
  // outside the lock.
  SetFocus(window);
  ControlState::access<ButtonState>(window, 0, [](ButtonState& state, WindowRecord&) {
    state.pushed = true;
    state.mouseDown = true;
    return 0;
  });
}

void mouseUp(HWND window, LPARAM point) {
  bool wasDown = ControlState::access<ButtonState>(window, false,
                                                   [](ButtonState& state, WindowRecord&) { return state.mouseDown; });
  if (!wasDown) return;
  // The order matters: release must run even when the pointer is elsewhere, or the button would
  // stay pushed. It returns false when mouseMove has already cleared the pushed flag.
  if (release(window) && inside(window, point)) click(window);
}

// While the mouse button is held, the button shows pushed only with the pointer over it.
void mouseMove(HWND window, LPARAM point) {
  bool over = inside(window, point);
  ControlState::access<ButtonState>(window, 0, [over](ButtonState& state, WindowRecord&) {
    if (state.mouseDown) state.pushed = over;
    return 0;
  });
}

// A user cannot click a disabled button, so neither can BM_CLICK.
void simulateClick(HWND window) {
  if (!IsWindowEnabled(window)) return;
  // Goes through the window's own messages, so a click takes the same path as the user's and is
  // finished when BM_CLICK returns. The position 0 is the client area's top left corner, which
  // inside accepts unless the area is empty.
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageA(window, WM_LBUTTONUP, 0, 0);
}

void focusChanged(HWND window, bool focused) {
  DWORD style = 0;
  ControlState::access<ButtonState>(window, 0, [focused, &style](ButtonState& state, WindowRecord& record) {
    state.focused = focused;
    // Losing the focus abandons a press in progress, so the mouse button or Space coming up later
    // does not click.
    if (!focused) state.pushed = state.mouseDown = false;
    style = record.style;
    return 0;
  });
  // The style stays 0 when the window is gone, and then nothing is sent.
  if ((style & BS_NOTIFY) != 0) ControlNotification::send(window, focused ? BN_SETFOCUS : BN_KILLFOCUS);
}

LRESULT getCheck(HWND window) {
  return ControlState::access<ButtonState>(window, LRESULT{0}, [](ButtonState& state, WindowRecord& record) {
    return isCheckable(record.style) ? static_cast<LRESULT>(state.check) : LRESULT{0};
  });
}

// A two-state button takes any nonzero state as checked.
void setCheck(HWND window, WPARAM check) {
  ControlState::access<ButtonState>(window, 0, [check](ButtonState& state, WindowRecord& record) {
    if (!isCheckable(record.style)) return 0;
    WPARAM highest = isThreeState(record.style) ? BST_INDETERMINATE : BST_CHECKED;
    // A state of 5 is stored as 1 in a check box and as 2 in a three-state button.
    state.check = static_cast<UINT>(check < highest ? check : highest);
    return 0;
  });
}

LRESULT getState(HWND window) {
  return ControlState::access<ButtonState>(window, LRESULT{0}, [](ButtonState& state, WindowRecord& record) {
    // The low bits hold the check state and the flags are added to it: checked, pushed and focused
    // is 1 + 4 + 8 = 13.
    LRESULT result = isCheckable(record.style) ? static_cast<LRESULT>(state.check) : 0;
    if (state.pushed) result |= BST_PUSHED;
    if (state.focused) result |= BST_FOCUS;
    return result;
  });
}

// The dialog manager moves the default between push buttons with this.
void setStyle(HWND window, WPARAM style) {
  WindowAccess::with(window, [&](const WindowTable::Lock&, WindowRecord& record) {
    // Only the type bits are replaced; the rest of the style, such as BS_NOTIFY or WS_VISIBLE,
    // stays.
    record.style = (record.style & ~static_cast<DWORD>(BS_TYPEMASK)) | (static_cast<DWORD>(style) & BS_TYPEMASK);
  });
}

bool isSpace(WPARAM key) { return key == VK_SPACE; }

}  // namespace

LRESULT CALLBACK StandardControls::buttonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      // Until the state is attached, the helpers that use access return their fallback values, so
      // messages that come earlier do no harm.
      ControlState::attach(window, std::make_unique<ButtonState>());
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_NCDESTROY:
      ControlState::detach(window);
      return 0;
    case WM_GETDLGCODE:
      return dialogCode(styleOf(window));
    case BM_GETCHECK:
      return getCheck(window);
    case BM_SETCHECK:
      setCheck(window, wParam);
      return 0;
    case BM_GETSTATE:
      return getState(window);
    case BM_SETSTATE:
      setPushed(window, wParam != 0);
      return 0;
    case BM_SETSTYLE:
      setStyle(window, wParam);
      return 0;
    case BM_CLICK:
      simulateClick(window);
      return 0;
    case WM_LBUTTONDBLCLK:
      // With BS_NOTIFY the second press is reported as a double click; otherwise it counts as an
      // ordinary press, so fast clicking still gives one click for each press.
      if ((styleOf(window) & BS_NOTIFY) != 0) {
        ControlNotification::send(window, BN_DOUBLECLICKED);
        return 0;
      }
      mouseDown(window);
      return 0;
    case WM_LBUTTONDOWN:
      mouseDown(window);
      return 0;
    case WM_LBUTTONUP:
      mouseUp(window, lParam);
      return 0;
    case WM_MOUSEMOVE:
      mouseMove(window, lParam);
      return 0;
    case WM_KEYDOWN:
      // Auto-repeat only sets the flag again; the single click comes when the key is released.
      if (isSpace(wParam)) setPushed(window, true);
      return 0;
    case WM_KEYUP:
      if (isSpace(wParam) && release(window)) click(window);
      return 0;
    case WM_SETFOCUS:
      focusChanged(window, true);
      return 0;
    case WM_KILLFOCUS:
      focusChanged(window, false);
      return 0;
    case WM_CANCELMODE:
      // The result is dropped on purpose: a cancelled press must not click.
      release(window);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace win32posix
