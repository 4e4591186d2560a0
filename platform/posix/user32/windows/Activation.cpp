/*
 * Keeps the calling thread's active window and focus in its message queue and tells the windows
 * concerned as either one moves. The two halves call each other: setFocus first activates the
 * window's top-level window, and DefWindowProcA answers WM_ACTIVATE by focusing the window. Both
 * return early when the old and new handles are equal, which ends that recursion. Window records
 * are read under the table's lock, but messages are sent after it is released, because window
 * procedures run during the send.
 */
#include "platform/posix/user32/windows/Activation.h"

#include <algorithm>

#include "platform/posix/user32/messages/ThreadQueues.h"
#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {
namespace {

// The window when it still exists, else null: a remembered handle may have died.
HWND alive(HWND window) { return WindowAccess::exists(window) ? window : nullptr; }

bool isMinimized(HWND window) {
  return WindowAccess::with(window, false, [](const WindowTable::Lock&, WindowRecord& record) {
    return (record.style & WS_MINIMIZE) != 0;
  });
}

LPARAM asParam(HWND window) { return reinterpret_cast<LPARAM>(window); }

// Takes a pointer so that a failed lookup can be passed straight in. The thread test matters
// because activation is stored per thread: a window of another thread belongs in that thread's
// queue.
bool canTakeActivation(const WindowRecord* record, HWND leaving) {
  return record != nullptr && record->handle != leaving && record->isVisible() && record->isEnabled() &&
         !record->destroying && record->threadId == GetCurrentThreadId();
}

// The owner of the window, else the topmost other top-level window of the thread that can take it.
HWND successorOf(HWND leaving) {
  return WindowAccess::with<HWND>(leaving, nullptr, [&](const WindowTable::Lock& lock, WindowRecord& record) -> HWND {
    WindowRecord* owner = WindowTable::find(lock, record.owner);
    if (canTakeActivation(owner, leaving)) return owner->handle;
    WindowRecord* root = WindowTable::find(lock, record.parent);
    // A window whose parent is not a root is a child, and its siblings are not top-level windows,
    // so it has no successor among them.
    if (root == nullptr || !WindowTable::isRoot(root->handle)) return nullptr;
    for (HWND sibling : root->children) {
      WindowRecord* candidate = WindowTable::find(lock, sibling);
      if (canTakeActivation(candidate, leaving)) return sibling;
    }
    return nullptr;
  });
}

}  // namespace

HWND Activation::topLevelOf(HWND window) {
  return WindowAccess::with<HWND>(window, nullptr, [](const WindowTable::Lock& lock, WindowRecord& start) {
    WindowRecord* record = &start;
    // For a button in a panel in an overlapped frame, record moves from button to panel to frame
    // and stops there, since the frame is no child. A child placed directly under a root is its
    // own top-level window.
    while (record->isChild()) {
      WindowRecord* parent = WindowTable::find(lock, record->parent);
      if (parent == nullptr || WindowTable::isRoot(parent->handle)) break;
      record = parent;
    }
    return record->handle;
  });
}

bool Activation::focusWithin(HWND window) {
  HWND focus = ThreadQueues::current()->focusWindow();
  if (focus == nullptr) return false;
  WindowTable::Lock lock;
  std::vector<HWND> tree = WindowTable::subtree(lock, window);
  return std::find(tree.begin(), tree.end(), focus) != tree.end();
}

HWND Activation::activate(HWND window) {
  std::shared_ptr<MessageQueue> queue = ThreadQueues::current();
  HWND previous = alive(queue->activeWindow());
  if (previous == window) return previous;
  if (previous != nullptr) {
    SendMessageA(previous, WM_NCACTIVATE, FALSE, asParam(window));
    SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, asParam(window));
  }
  // Stored after the deactivation messages, so their handlers still see the old window as active,
  // and before the activation messages: the SetFocus that WM_ACTIVATE leads to must find this
  // window active already, or it would activate it again.
  queue->setActiveWindow(window);
  if (window != nullptr) {
    if (previous == nullptr) SendMessageA(window, WM_ACTIVATEAPP, TRUE, 0);
    SendMessageA(window, WM_NCACTIVATE, TRUE, asParam(previous));
    // A minimized window gets 1 in the high word, which keeps DefWindowProcA from giving it the
    // focus.
    SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, isMinimized(window) ? 1 : 0), asParam(previous));
  } else {
    // previous cannot be null here, since null to null returned above.
    SendMessageA(previous, WM_ACTIVATEAPP, FALSE, 0);
    if (focusWithin(previous)) setFocus(nullptr);
  }
  return previous;
}

HWND Activation::setFocus(HWND window) {
  std::shared_ptr<MessageQueue> queue = ThreadQueues::current();
  if (window != nullptr) {
    bool ownHere = WindowAccess::checked(window, false, [](const WindowTable::Lock&, WindowRecord& record) {
      if (record.threadId == GetCurrentThreadId()) return true;
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    });
    if (!ownHere) return nullptr;
    HWND top = topLevelOf(window);
    // Activation may itself move the focus, so the previous focus is read after it. For an edit
    // control in an inactive dialog, the default handling first focuses the dialog; then previous
    // is the dialog, which gets WM_KILLFOCUS before the edit control gets WM_SETFOCUS.
    if (alive(queue->activeWindow()) != top) activate(top);
  }
  HWND previous = alive(queue->focusWindow());
  if (previous == window) return previous;
  queue->setFocusWindow(window);
  if (previous != nullptr) SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window != nullptr) SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

// Call this while the window's record still exists: the successor is found through its owner and
// parent, and without the record activation would pass to nobody.
void Activation::passOn(HWND leaving) {
  std::shared_ptr<MessageQueue> queue = ThreadQueues::current();
  if (alive(queue->activeWindow()) != leaving) return;
  activate(successorOf(leaving));
}

}  // namespace win32posix

HWND WINAPI SetActiveWindow(HWND window) {
  using win32posix::Activation;
  if (window == nullptr) return Activation::activate(nullptr);
  using win32posix::WindowRecord;
  using win32posix::WindowTable;
  HWND top = Activation::topLevelOf(window);
  bool activates = win32posix::WindowAccess::checked(top, false, [&](const WindowTable::Lock&, WindowRecord& record) {
    if (WindowTable::isRoot(top)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    if (record.threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    return true;
  });
  // Runs once the check has released the table's lock, since activation calls window procedures.
  return activates ? Activation::activate(top) : nullptr;
}

HWND WINAPI GetActiveWindow() {
  return win32posix::alive(win32posix::ThreadQueues::current()->activeWindow());
}

HWND WINAPI SetFocus(HWND window) { return win32posix::Activation::setFocus(window); }

HWND WINAPI GetFocus() { return win32posix::alive(win32posix::ThreadQueues::current()->focusWindow()); }
