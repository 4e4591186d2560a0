/*
 * Takes a window to its end in two phases. While it is still whole, the parent is told, the window
 * is hidden, its owned windows are destroyed and activation moves on; then its tree is marked as
 * destroying and gets its last messages before the records are erased. Handlers may destroy
 * windows themselves, so windows are looked up again after messages, and the table lock is not
 * held while messages are sent. Thread cleanup skips the messages and only erases.
 */
#include "platform/posix/user32/windows/WindowDestruction.h"

#include <vector>

#include "platform/posix/user32/windows/Activation.h"
#include "platform/posix/user32/messages/MessageQueue.h"
#include "platform/posix/user32/windows/ParentNotification.h"
#include "platform/posix/user32/windows/WindowPlacement.h"
#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {
namespace {

// Frees a window and whatever children it still has, children first. Its
// posted messages and timers go with it, as on Windows.
void discard(const WindowTable::Lock& lock, HWND window) {
  WindowRecord* record = WindowTable::find(lock, window);
  if (record == nullptr) return;
  // Copied, because the recursive calls erase windows while the loop runs.
  std::vector<HWND> children = record->children;
  for (HWND child : children) discard(lock, child);
  if (record->queue != nullptr) record->queue->purge(window);
  WindowTable::erase(lock, window);
}

std::vector<HWND> childrenOf(HWND window) {
  return WindowAccess::with(window, std::vector<HWND>(), [](const WindowTable::Lock&, WindowRecord& record) {
    return record.children;
  });
}

// WM_NCDESTROY goes to the children before their parent; each window is
// freed right after its own.
void finish(HWND window) {
  for (HWND child : childrenOf(window)) finish(child);
  // A child's handler may already have destroyed this window.
  if (!IsWindow(window)) return;
  SendMessageA(window, WM_NCDESTROY, 0, 0);
  WindowTable::Lock lock;
  // Children created during those messages are freed here too, without messages of their own.
  discard(lock, window);
}

enum class Check { ok, alreadyDestroying, failed };

Check checkDestroyable(HWND window) {
  return WindowAccess::checked(window, Check::failed, [&](const WindowTable::Lock&, WindowRecord& record) {
    // Roots are refused, and any other window can be destroyed only by its own thread.
    if (WindowTable::isRoot(window) || record.threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return Check::failed;
    }
    return record.destroying ? Check::alreadyDestroying : Check::ok;
  });
}

void hide(HWND window) {
  bool child = false, visible = false;
  bool found = WindowAccess::with(window, [&](const WindowTable::Lock&, WindowRecord& record) {
    child = record.isChild();
    visible = record.isVisible();
  });
  if (!found) return;
  if (child) {
    // Activation is not passed on from here: destroy does that itself once the owned windows are
    // gone.
    WindowPlacement::show(window, SW_HIDE, false);
  } else if (visible) {
    WindowPlacement::setPosition(window, nullptr, 0, 0, 0, 0,
                                 SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, false);
  }
}

void destroyOwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  {
    WindowTable::Lock lock;
    owned = WindowTable::ownedBy(lock, owner);
  }
  for (HWND window : owned) {
    // destroy would refuse another thread's window, so those are skipped.
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) WindowDestruction::destroy(window);
  }
}

std::vector<HWND> markDestroying(HWND window) {
  WindowTable::Lock lock;
  std::vector<HWND> tree = WindowTable::subtree(lock, window);
  for (HWND member : tree) WindowTable::find(lock, member)->destroying = true;
  return tree;
}

}  // namespace

BOOL WindowDestruction::destroy(HWND window) {
  Check check = checkDestroyable(window);
  if (check != Check::ok) return check == Check::alreadyDestroying ? TRUE : FALSE;
  ParentNotification::send(window, WM_DESTROY);
  hide(window);
  destroyOwnedWindows(window);
  Activation::passOn(window);
  // The tree is not marked yet, so a handler run by the steps above could have destroyed the
  // window completely.
  if (!IsWindow(window)) return TRUE;
  // WM_DESTROY goes to the window first and then down its tree.
  for (HWND member : markDestroying(window)) {
    if (IsWindow(member)) SendMessageA(member, WM_DESTROY, 0, 0);
  }
  finish(window);
  return TRUE;
}

void WindowDestruction::abandon(HWND window) {
  // Marked first so that DestroyWindow called from a WM_NCDESTROY handler returns at once instead
  // of starting a second destruction.
  markDestroying(window);
  finish(window);
}

void WindowDestruction::discardThreadWindows(DWORD threadId) {
  WindowTable::Lock lock;
  for (HWND tree : WindowTable::treesOfThread(lock, threadId)) discard(lock, tree);
}

}  // namespace win32posix

BOOL WINAPI DestroyWindow(HWND window) { return win32posix::WindowDestruction::destroy(window); }
