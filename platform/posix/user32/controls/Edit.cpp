// The EDIT class, single line. The text is the window's own text, so
// WM_GETTEXT and a back end read it where every window keeps it; the caret,
// selection, limit and scroll offset are the EditState.
//
// Notifications follow Wine: every change - typing, Backspace, Delete, and
// WM_SETTEXT too - sends EN_UPDATE and then EN_CHANGE; a typed character
// that the limit refuses sends EN_MAXTEXT first, and still the pair.
// Shift is GetKeyState's: the thread's key state, which a back end's input keeps.
#include <algorithm>

#include "platform/posix/user32/controls/ControlNotification.h"
#include "platform/posix/user32/controls/EditBuffer.h"
#include "platform/posix/user32/controls/HeadlessMetrics.h"
#include "platform/posix/user32/controls/StandardControls.h"

namespace win32posix {
namespace {

// Stands for "no limit" when EM_LIMITTEXT passes 0, and caps larger requests.
constexpr size_t largestLimit = 0x7FFFFFFE;

int visibleCharacters(const WindowRecord& record) {
  int width = record.clientRect.right - record.clientRect.left;
  // At least one, so that a control narrower than a character still has a column to scroll the
  // caret into.
  return std::max(1, width / HeadlessMetrics::characterWidth);
}

// Runs an edit on the buffer and brings the caret back into view.
template <typename Result, typename Body>
Result edit(HWND window, Result fallback, Body body) {
  // The body runs under the window table's lock, so it must not send messages; callers notify the
  // parent after edit returns.
  return ControlState::access<EditState>(window, fallback, [&body](EditState& state, WindowRecord& record) {
    EditBuffer buffer(record.text, state);
    Result result = body(buffer, state);
    if ((record.style & ES_AUTOHSCROLL) != 0) {
      buffer.scrollToCaret(visibleCharacters(record));
    } else {
      // Without ES_AUTOHSCROLL the text does not scroll, so the view stays at its start.
      state.firstVisible = 0;
    }
    return result;
  });
}

bool isReadOnly(HWND window) { return (static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & ES_READONLY) != 0; }

void notifyChange(HWND window) {
  ControlNotification::send(window, EN_UPDATE);
  ControlNotification::send(window, EN_CHANGE);
}

void onChar(HWND window, WPARAM code) {
  unsigned char byte = static_cast<unsigned char>(code);
  // Larger codes are dropped, not cut down to a byte: 0x141 would otherwise be typed as 0x41, an
  // "A".
  if (code > 0xFF || isReadOnly(window)) return;
  // Backspace is 0x08, so it has to be handled before the control character test below. The parent
  // is told only when something was deleted.
  if (byte == VK_BACK) {
    if (edit(window, false, [](EditBuffer& buffer, EditState&) { return buffer.deleteBackward(); })) notifyChange(window);
    return;
  }
  if (byte < 0x20 || byte == 0x7F) return;  // control characters belong to the dialog, or to no one
  bool refused = false;
  // The body returns true even for a refused character, so false here means that the window is
  // gone or is not an edit control, and nothing is sent.
  if (!edit(window, false, [byte, &refused](EditBuffer& buffer, EditState&) {
        buffer.type(static_cast<char>(byte), &refused);
        return true;
      })) {
    return;
  }
  if (refused) ControlNotification::send(window, EN_MAXTEXT);
  notifyChange(window);
}

// GetKeyState sets the top bit of its short while the key is down, which makes the value negative.
bool shiftDown() { return GetKeyState(VK_SHIFT) < 0; }

void onKeyDown(HWND window, WPARAM key) {
  using Move = EditBuffer::Move;
  Move where;
  switch (key) {
    case VK_LEFT:
    // With a single line there is nowhere to go up or down, so these keys act as left and right.
    case VK_UP:
      where = Move::left;
      break;
    case VK_RIGHT:
    case VK_DOWN:
      where = Move::right;
      break;
    case VK_HOME:
      where = Move::home;
      break;
    case VK_END:
      where = Move::end;
      break;
    case VK_DELETE:
      // Delete produces no WM_CHAR, so it is handled here. Read-only blocks only the deletion; the
      // caret keys still work.
      if (!isReadOnly(window) &&
          edit(window, false, [](EditBuffer& buffer, EditState&) { return buffer.deleteForward(); })) {
        notifyChange(window);
      }
      return;
    default:
      return;
  }
  // With Shift held the move extends the selection instead of dropping it.
  bool extend = shiftDown();
  edit(window, 0, [where, extend](EditBuffer& buffer, EditState&) {
    buffer.move(where, extend);
    return 0;
  });
}

LRESULT getSelection(HWND window, WPARAM startOut, LPARAM endOut) {
  size_t start = 0, end = 0;
  ControlState::access<EditState>(window, 0, [&start, &end](EditState& state, WindowRecord&) {
    start = state.selectionStart();
    end = state.selectionEnd();
    return 0;
  });
  // Either pointer may be null, and that offset is then left out.
  if (auto* out = reinterpret_cast<DWORD*>(startOut)) *out = static_cast<DWORD>(start);
  if (auto* out = reinterpret_cast<DWORD*>(endOut)) *out = static_cast<DWORD>(end);
  // The return value has 16 bits for each offset, so a selection ending at 70000 gives -1; the
  // pointers still receive the full numbers.
  if (start > 0xFFFF || end > 0xFFFF) return -1;
  return MAKELRESULT(start, end);
}

void setLimit(HWND window, WPARAM limit) {
  ControlState::access<EditState>(window, 0, [limit](EditState& state, WindowRecord&) {
    // Only the number changes here; text that is already longer is not cut.
    state.limit = limit == 0 ? largestLimit : std::min<size_t>(limit, largestLimit);
    return 0;
  });
}

LRESULT getLimit(HWND window) {
  return ControlState::access<EditState>(window, LRESULT{0},
                                         [](EditState& state, WindowRecord&) { return static_cast<LRESULT>(state.limit); });
}

LRESULT firstVisible(HWND window) {
  return ControlState::access<EditState>(
      window, LRESULT{0}, [](EditState& state, WindowRecord&) { return static_cast<LRESULT>(state.firstVisible); });
}

// A click puts the caret before the character under the pointer.
void onClick(HWND window, LPARAM point) {
  SetFocus(window);
  // A pointer dragged or sent left of the client area has a negative x, which counts as column 0.
  int column = std::max(0, static_cast<short>(LOWORD(point)) / HeadlessMetrics::characterWidth);
  edit(window, 0, [column](EditBuffer& buffer, EditState& state) {
    // Starts with an empty selection at the first character shown and steps right once for each
    // column. The positions are byte offsets, so adding the column to one could land inside a
    // multi-byte character.
    buffer.select(static_cast<WPARAM>(state.firstVisible), static_cast<LPARAM>(state.firstVisible));
    for (int i = 0; i < column; ++i) buffer.move(EditBuffer::Move::right, false);
    return 0;
  });
}

void focusChanged(HWND window, bool focused) {
  ControlState::access<EditState>(window, 0, [focused](EditState& state, WindowRecord&) {
    state.focused = focused;
    return 0;
  });
  // Sent whatever the style, unlike a button's focus notifications, which need BS_NOTIFY.
  ControlNotification::send(window, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT setText(HWND window, WPARAM wParam, LPARAM lParam) {
  // The new text must be stored first, because edit works on the window's text and the old caret
  // and selection offsets do not belong to it. The parent is notified last, so a handler that
  // reads the text finds the new one.
  LRESULT result = DefWindowProcA(window, WM_SETTEXT, wParam, lParam);
  edit(window, 0, [](EditBuffer& buffer, EditState&) {
    buffer.reset();
    return 0;
  });
  notifyChange(window);
  return result;
}

}  // namespace

LRESULT CALLBACK StandardControls::editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      ControlState::attach(window, std::make_unique<EditState>());
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_NCDESTROY:
      ControlState::detach(window);
      return 0;
    case WM_GETDLGCODE:
      // Asks the dialog manager to leave characters and arrow keys to the control, and tells it
      // that EM_SETSEL works here.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
      return setText(window, wParam, lParam);
    case WM_CHAR:
      onChar(window, wParam);
      return 0;
    case WM_KEYDOWN:
      onKeyDown(window, wParam);
      return 0;
    case WM_LBUTTONDOWN:
      onClick(window, lParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focusChanged(window, message == WM_SETFOCUS);
      return 0;
    case WM_SIZE:
      // The empty body is enough: edit itself then adjusts the scroll offset to the new width.
      edit(window, 0, [](EditBuffer&, EditState&) { return 0; });
      return 0;
    case EM_GETSEL:
      return getSelection(window, wParam, lParam);
    case EM_SETSEL:
      edit(window, 0, [wParam, lParam](EditBuffer& buffer, EditState&) {
        buffer.select(wParam, lParam);
        return 0;
      });
      return 0;
    case EM_LIMITTEXT:
      setLimit(window, wParam);
      return 0;
    case EM_GETLIMITTEXT:
      return getLimit(window);
    // In a single-line control this message asks for the first visible character, not a line; the
    // answer is a byte offset.
    case EM_GETFIRSTVISIBLELINE:
      return firstVisible(window);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace win32posix
