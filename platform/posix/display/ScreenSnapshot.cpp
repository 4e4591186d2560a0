/*
 * Copies the desktop's visible windows out of the window table into WindowView trees, so that
 * drawing can run later without the table's lock. take() holds the lock for the whole walk and
 * hands each top-level window to a Copier, which recurses through the children, turns
 * parent-relative rectangles into screen pixels and passes down whether the ancestors are enabled.
 * For child windows the control state decides the view's kind and which fields are filled.
 * Siblings are copied bottom first, and topmost windows move to the end once all are copied.
 */
#include "platform/posix/display/ScreenSnapshot.h"

#include <algorithm>
#include <cctype>

#include "platform/posix/user32/windows/WindowTableChanges.h"
#include "platform/posix/user32/windows/Icons.h"
#include "platform/posix/user32/messages/MessageQueue.h"
#include "platform/posix/user32/controls/ControlState.h"

namespace win32posix {
namespace {

// Case is ignored and both names must end together: "STATIC" matches "Static", "Static2" does not.
// The casts are needed because tolower is undefined for a negative char.
bool sameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return i == a.size() && b[i] == '\0';
}

RECT offset(const RECT& r, POINT by) { return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

void copyButton(const ButtonState& state, WindowView& view) {
  view.kind = WindowView::Kind::button;
  view.check = state.check;
  view.pushed = state.pushed;
}

void copyStatic(const StaticState& state, WindowView& view) {
  view.kind = WindowView::Kind::text;
  IconDescription icon;
  // A static with no icon, or one that cannot be described, keeps systemIcon at 0.
  if (state.icon != nullptr && Icons::describe(state.icon, &icon)) view.systemIcon = icon.systemId;
}

void copyEdit(const EditState& state, WindowView& view) {
  view.kind = WindowView::Kind::edit;
  view.caret = state.caret;
  view.anchor = state.anchor;
  view.firstVisible = state.firstVisible;
}

void copyList(const ListBoxState& state, WindowView& view) {
  view.kind = WindowView::Kind::listBox;
  view.items = state.items;
  view.selection = state.selection;
  view.caretIndex = state.caretIndex;
  view.topIndex = state.topIndex;
}

void copyProgress(const ProgressState& state, WindowView& view) {
  view.kind = WindowView::Kind::progress;
  view.low = state.low;
  view.high = state.high;
  view.position = state.position;
}

// The control's state by its type; a window of another class that keeps no
// such state is still recognised by its class name, so it draws as its kind.
void copyState(const WindowTable::Lock& lock, const WindowRecord& record, WindowView& view) {
  ControlState* state = ControlState::stateOf(lock, record);
  // dynamic_cast of a null pointer gives null, so a control without state falls through every case
  // to the class name; what matches nothing there keeps Kind::other.
  if (auto* button = dynamic_cast<ButtonState*>(state)) return copyButton(*button, view);
  if (auto* text = dynamic_cast<StaticState*>(state)) return copyStatic(*text, view);
  if (auto* edit = dynamic_cast<EditState*>(state)) return copyEdit(*edit, view);
  if (auto* list = dynamic_cast<ListBoxState*>(state)) return copyList(*list, view);
  if (auto* progress = dynamic_cast<ProgressState*>(state)) return copyProgress(*progress, view);
  const std::string& name = record.windowClass->name;
  if (sameName(name, "Static")) view.kind = WindowView::Kind::text;
}

struct Copier {
  const WindowTable::Lock& lock;
  // From the top-level window's queue; the same value is compared with every descendant.
  HWND focus;

  void copyChildren(const WindowRecord& parent, WindowView& view) {
    // Records list the top of the z-order first; drawing wants the bottom first.
    for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it) {
      const WindowRecord* child = WindowTable::find(lock, *it);
      // A hidden child is skipped with its whole subtree, even if its own children are marked
      // visible.
      if (child == nullptr || !child->isVisible() || child->destroying) continue;
      view.children.push_back(copy(*child, view.clientOrigin, view.enabled));
    }
  }

  WindowView copy(const WindowRecord& record, POINT parentOrigin, bool parentEnabled) {
    WindowView view;
    view.handle = record.handle;
    view.style = record.style;
    view.exStyle = record.exStyle;
    // Both rectangles count from the parent's client origin: with parentOrigin (100, 80), a
    // windowRect of (10, 20, 60, 40) becomes (110, 100, 160, 120).
    view.rect = offset(record.windowRect, parentOrigin);
    view.clientOrigin = POINT{parentOrigin.x + record.clientRect.left, parentOrigin.y + record.clientRect.top};
    view.text = record.text;
    view.enabled = parentEnabled && record.isEnabled();
    view.focused = record.handle == focus;
    if (record.isChild()) {
      copyState(lock, record, view);
    } else {
      view.kind = WindowView::Kind::frame;
    }
    copyChildren(record, view);
    return view;
  }
};

// Keeps the z-order within each band, the topmost band over the other.
void raiseTopmost(std::vector<WindowView>& windows) {
  // Windows without the style go first, so topmost ones are drawn last: A, T, B with T topmost
  // becomes A, B, T.
  std::stable_partition(windows.begin(), windows.end(),
                        [](const WindowView& w) { return (w.exStyle & WS_EX_TOPMOST) == 0; });
}

}  // namespace

ScreenSnapshot ScreenSnapshot::take() {
  ScreenSnapshot snapshot;
  // Declared before the lock and so destroyed after it: the end of this hold still falls inside
  // the reading and is not taken for a change.
  WindowTableChanges::Reading reading;
  WindowTable::Lock lock;
  const WindowRecord* desktop = WindowTable::find(lock, WindowTable::desktop());
  snapshot.screenWidth = desktop->windowRect.right - desktop->windowRect.left;
  snapshot.screenHeight = desktop->windowRect.bottom - desktop->windowRect.top;
  for (auto it = desktop->children.rbegin(); it != desktop->children.rend(); ++it) {
    const WindowRecord* record = WindowTable::find(lock, *it);
    if (record == nullptr || !record->isVisible() || record->destroying) continue;
    // A queue's own lock is never held while taking the table's, so this order is safe.
    HWND focus = record->queue != nullptr ? record->queue->focusWindow() : nullptr;
    HWND active = record->queue != nullptr ? record->queue->activeWindow() : nullptr;
    Copier copier{lock, focus};
    WindowView view = copier.copy(*record, POINT{0, 0}, true);
    view.active = active == record->handle;
    snapshot.windows.push_back(std::move(view));
  }
  raiseTopmost(snapshot.windows);
  return snapshot;
}

// The vectors compare in order, so a change of z-order alone makes two screens differ.
bool sameScreen(const ScreenSnapshot& a, const ScreenSnapshot& b) {
  return a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight && a.windows == b.windows;
}

}  // namespace win32posix
