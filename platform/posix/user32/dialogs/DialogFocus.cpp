/*
 * Decides which control of a dialog gets the keyboard focus and keeps the default push button's
 * look in step with it. The searches work on a fresh list of the dialog's children and only return
 * a window; moveTo and restore are what set the focus. The default button lives in two places, the
 * id in the dialog's state and the style of the button that shows it, and these differ on purpose
 * while another push button has the focus.
 */
#include "platform/posix/user32/dialogs/DialogFocus.h"

#include <vector>

#include "platform/posix/user32/controls/ControlMessages.h"
#include "platform/posix/user32/dialogs/DialogAccess.h"

namespace win32posix {
namespace {

using Children = std::vector<DialogAccess::Child>;

bool usable(const DialogAccess::Child& child) {
  return (child.style & WS_VISIBLE) != 0 && (child.style & WS_DISABLED) == 0;
}

int indexOf(const Children& children, HWND control) {
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i].window == control) return static_cast<int>(i);
  }
  return -1;
}

// The control itself, or the child of the dialog that contains it.
HWND directChild(HWND dialog, HWND control) {
  // Climbs from a nested window, such as the edit inside a combo box, to the child that is in the
  // dialog's list. It gives null once the climb leaves the dialog, and for a null control.
  while (control != nullptr && GetParent(control) != dialog) {
    HWND parent = GetParent(control);
    if (parent == nullptr || !IsChild(dialog, parent)) return nullptr;
    control = parent;
  }
  return control;
}

void setButtonStyle(HWND button, DWORD kind) {
  if (button == nullptr) return;
  DWORD style = static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE));
  // Only the type bits are compared and replaced; the button's other style bits are kept, and no
  // message is sent when the type is already right.
  if ((style & control::buttonTypeMask) == kind) return;
  SendMessageA(button, control::buttonSetStyle, (style & ~control::buttonTypeMask) | kind, TRUE);
}

// Asks the buttons themselves rather than the stored defaultId, since a focused push button may
// have the look instead.
HWND currentDefaultLook(HWND dialog) {
  for (const DialogAccess::Child& child : DialogAccess::childrenOf(dialog)) {
    if ((DialogFocus::dialogCodeOf(child.window) & DLGC_DEFPUSHBUTTON) != 0) return child.window;
  }
  return nullptr;
}

// A focused push button looks like the default one; when the focus leaves
// the push buttons, the dialog's default button gets that look back.
void followFocus(HWND dialog, HWND focus) {
  UINT code = DialogFocus::dialogCodeOf(focus);
  HWND looking = currentDefaultLook(dialog);
  HWND target = nullptr;
  // With OK as the default, focus on Cancel makes Cancel the target and OK turns plain. Focus on
  // an edit then makes OK the target again through defaultId.
  if ((code & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON)) != 0) {
    target = focus;
  } else {
    target = GetDlgItem(dialog, DialogAccess::stateOf(dialog).defaultId);
    if ((DialogFocus::dialogCodeOf(target) & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON)) == 0) target = nullptr;
  }
  if (looking == target) return;
  if (looking != nullptr) setButtonStyle(looking, control::pushButton);
  if (target != nullptr) setButtonStyle(target, control::defaultPushButton);
}

}  // namespace

UINT DialogFocus::dialogCodeOf(HWND control, WPARAM key, LPMSG message) {
  // Answering 0 for null lets callers pass a GetDlgItem result straight in and test flags.
  if (control == nullptr) return 0;
  return static_cast<UINT>(SendMessageA(control, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(message)));
}

HWND DialogFocus::nextTabItem(HWND dialog, HWND control, bool previous) {
  Children children = DialogAccess::childrenOf(dialog);
  if (children.empty()) return nullptr;
  int count = static_cast<int>(children.size());
  int start = indexOf(children, directChild(dialog, control));
  if (start < 0) start = previous ? 0 : count - 1;  // so that the first step lands on an end
  for (int step = 1; step <= count; ++step) {
    // Adding count before the second remainder keeps the index from going negative. With 4
    // children, backwards from 0 gives -1, then 3. The last step returns to the starting control
    // itself.
    int i = ((previous ? start - step : start + step) % count + count) % count;
    if (usable(children[static_cast<size_t>(i)]) && (children[static_cast<size_t>(i)].style & WS_TABSTOP) != 0) {
      return children[static_cast<size_t>(i)].window;
    }
  }
  return control != nullptr ? control : children.front().window;
}

HWND DialogFocus::nextGroupItem(HWND dialog, HWND control, bool previous) {
  Children children = DialogAccess::childrenOf(dialog);
  int at = indexOf(children, directChild(dialog, control));
  if (at < 0) return control;
  // A group runs from a WS_GROUP control up to the one before the next WS_GROUP. With the style on
  // children 0 and 3 of 5, child 1 has first 0 and last 2, and going back from 0 wraps to 2.
  int first = at;
  while (first > 0 && (children[static_cast<size_t>(first)].style & WS_GROUP) == 0) --first;
  int last = at;
  while (last + 1 < static_cast<int>(children.size()) &&
         (children[static_cast<size_t>(last + 1)].style & WS_GROUP) == 0) {
    ++last;
  }
  int size = last - first + 1;
  for (int step = 1; step < size; ++step) {
    int offset = ((at - first + (previous ? -step : step)) % size + size) % size;
    const DialogAccess::Child& candidate = children[static_cast<size_t>(first + offset)];
    if (usable(candidate)) return candidate.window;
  }
  return control;
}

void DialogFocus::moveTo(HWND dialog, HWND control) {
  if (control == nullptr || !IsWindow(control)) return;
  // The range 0 to -1 selects the whole text.
  if ((dialogCodeOf(control) & DLGC_HASSETSEL) != 0) SendMessageA(control, control::editSetSelection, 0, -1);
  SetFocus(control);
  followFocus(dialog, control);
}

void DialogFocus::save(HWND dialog) {
  HWND focus = GetFocus();
  // A focus outside the dialog leaves the earlier saved control in place.
  if (focus == nullptr || !IsChild(dialog, focus)) return;
  DialogAccess::with(dialog, [&](DialogState& state) { state.savedFocus = focus; });
}

void DialogFocus::restore(HWND dialog) {
  HWND saved = DialogAccess::stateOf(dialog).savedFocus;
  // The saved control may have been destroyed, moved elsewhere or disabled in the meantime; the
  // first tab stop then takes its place.
  if (saved == nullptr || !IsWindow(saved) || !IsChild(dialog, saved) || !IsWindowEnabled(saved)) {
    saved = nextTabItem(dialog, nullptr, false);
  }
  if (saved == nullptr) return;
  // Activation with a remembered focus keeps the edit's own selection.
  if (GetFocus() != saved) SetFocus(saved);
}

void DialogFocus::setDefaultId(HWND dialog, int id) {
  int old = IDOK;
  DialogAccess::with(dialog, [&](DialogState& state) {
    old = state.defaultId;
    state.defaultId = id;
  });
  // With an unchanged id there is no old button to reset, which spares it a change to plain and
  // back.
  HWND oldButton = old != id ? GetDlgItem(dialog, old) : nullptr;
  HWND newButton = GetDlgItem(dialog, id);
  if ((dialogCodeOf(oldButton) & DLGC_DEFPUSHBUTTON) != 0) setButtonStyle(oldButton, control::pushButton);
  // Only a plain push button takes the default style; setting it on another kind, such as a check
  // box, would change its type.
  if ((dialogCodeOf(newButton) & DLGC_UNDEFPUSHBUTTON) != 0) setButtonStyle(newButton, control::defaultPushButton);
}

}  // namespace win32posix

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return win32posix::DialogFocus::nextTabItem(dialog, control, previous != FALSE);
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return win32posix::DialogFocus::nextGroupItem(dialog, control, previous != FALSE);
}
