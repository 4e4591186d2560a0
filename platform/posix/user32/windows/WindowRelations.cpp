// Questions about where a window stands: IsWindow, GetParent, SetParent,
// GetAncestor, GetWindow, IsChild, GetDlgItem, GetDlgCtrlID, GetDesktopWindow,
// FindWindowA, FindWindowExA and GetWindowThreadProcessId.
#include <strings.h>
#include <unistd.h>

#include <algorithm>

#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {
namespace {

using Lock = WindowTable::Lock;

WindowRecord* findOrFail(const Lock& lock, HWND window) {
  WindowRecord* record = WindowTable::find(lock, window);
  if (record == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return record;
}

// Children are stored top of the z-order first, so next means one place lower and previous one
// place higher. With siblings A, B, C, asking from B gives C for GW_HWNDNEXT and A for
// GW_HWNDPREV. Either end gives null, and so does a root, which has no parent. Any relation other
// than the first three tested is taken as GW_HWNDPREV, so callers must filter.
HWND sibling(const Lock& lock, const WindowRecord& record, UINT relation) {
  WindowRecord* parent = WindowTable::find(lock, record.parent);
  if (parent == nullptr) return nullptr;
  const std::vector<HWND>& siblings = parent->children;
  if (siblings.empty()) return nullptr;
  if (relation == GW_HWNDFIRST) return siblings.front();
  if (relation == GW_HWNDLAST) return siblings.back();
  auto it = std::find(siblings.begin(), siblings.end(), record.handle);
  if (it == siblings.end()) return nullptr;
  if (relation == GW_HWNDNEXT) return it + 1 != siblings.end() ? *(it + 1) : nullptr;
  return it != siblings.begin() ? *(it - 1) : nullptr;
}

bool classMatches(const WindowRecord& record, LPCSTR className) {
  if (className == nullptr) return true;
  // An atom travels as a small number in the pointer itself, so it has to be recognised before
  // strcasecmp would read it as an address.
  if (IS_INTRESOURCE(className)) return record.windowClass->atom == LOWORD(reinterpret_cast<ULONG_PTR>(className));
  return strcasecmp(record.windowClass->name.c_str(), className) == 0;
}

}  // namespace
}  // namespace win32posix

using win32posix::WindowAccess;
using win32posix::WindowRecord;
using win32posix::WindowTable;

BOOL WINAPI IsWindow(HWND window) { return WindowAccess::exists(window) ? TRUE : FALSE; }

HWND WINAPI GetDesktopWindow() { return WindowTable::desktop(); }

// A child's parent, or the owner of a popup; null for other top-level windows.
HWND WINAPI GetParent(HWND window) {
  return WindowAccess::checked<HWND>(window, nullptr, [&](const WindowTable::Lock&, WindowRecord& record) -> HWND {
    if (WindowTable::isRoot(window)) return nullptr;
    if (record.isChild()) return record.parent;
    return (record.style & WS_POPUP) != 0 ? record.owner : nullptr;
  });
}

// GA_PARENT gives the stored parent, so a top-level window yields the desktop here where GetParent
// yields null or an owner. Any other relation climbs to the top of the child chain, and
// GA_ROOTOWNER goes on from there.
HWND WINAPI GetAncestor(HWND window, UINT relation) {
  return WindowAccess::checked<HWND>(window, nullptr, [&](const WindowTable::Lock& lock, WindowRecord& start) -> HWND {
    if (WindowTable::isRoot(window)) return nullptr;
    if (relation == GA_PARENT) return start.parent;
    WindowRecord* record = &start;
    while (record->isChild()) {
      WindowRecord* parent = WindowTable::find(lock, record->parent);
      // Stopping below the root makes a WS_CHILD window that sits directly on the desktop its own
      // root, instead of returning the desktop.
      if (parent == nullptr || WindowTable::isRoot(parent->handle)) break;
      record = parent;
    }
    // Only owner links are followed from here, until one is null or names a window that is gone.
    // An owner that is itself a child is not climbed to its own root.
    if (relation == GA_ROOTOWNER) {
      while (WindowRecord* owner = WindowTable::find(lock, record->owner)) record = owner;
    }
    return record->handle;
  });
}

// Changes only the links in the table: the style and both rectangles keep their values, and the
// window ends up on top of its new siblings.
HWND WINAPI SetParent(HWND child, HWND newParent) {
  return WindowAccess::checked<HWND>(child, nullptr, [&](const WindowTable::Lock& lock, WindowRecord& record) -> HWND {
    if (WindowTable::isRoot(child)) return nullptr;
    HWND target = newParent != nullptr ? newParent : WindowTable::desktop();
    if (newParent == HWND_MESSAGE) target = WindowTable::messageRoot();
    // Checked here because reparent returns silently when the new parent does not exist, and the
    // caller would get a previous parent as if the move had happened.
    if (win32posix::findOrFail(lock, target) == nullptr) return nullptr;
    // A window cannot become its own descendant.
    std::vector<HWND> tree = WindowTable::subtree(lock, child);
    // The subtree includes the child itself, so naming it as its own parent is refused as well. If
    // A holds B, putting A under B would close a ring in which the climb in IsChild and the
    // recursion in subtree never end.
    if (std::find(tree.begin(), tree.end(), target) != tree.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    // Read before reparent overwrites it. For a top-level window this is the desktop, not null.
    HWND previous = record.parent;
    WindowTable::reparent(lock, child, target);
    return previous;
  });
}

HWND WINAPI GetWindow(HWND window, UINT relation) {
  return WindowAccess::checked<HWND>(window, nullptr, [&](const WindowTable::Lock& lock, WindowRecord& record) -> HWND {
    switch (relation) {
      case GW_CHILD:
        return record.children.empty() ? nullptr : record.children.front();
      case GW_OWNER:
        // A child never reports an owner, even if its record holds one.
        return record.isChild() ? nullptr : record.owner;
      case GW_HWNDFIRST:
      case GW_HWNDLAST:
      case GW_HWNDNEXT:
      case GW_HWNDPREV:
        return win32posix::sibling(lock, record, relation);
      default:
        return nullptr;
    }
  });
}

// Climbs from the window towards the root for as long as WS_CHILD is set, so descendants at any
// depth count. A window is not its own child, and a top-level window is not a child of the
// desktop. An unknown handle gives FALSE without setting an error.
BOOL WINAPI IsChild(HWND parent, HWND window) {
  WindowTable::Lock lock;
  WindowRecord* record = WindowTable::find(lock, window);
  while (record != nullptr && record->isChild()) {
    if (record->parent == parent) return TRUE;
    record = WindowTable::find(lock, record->parent);
  }
  return FALSE;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  return WindowAccess::checked<HWND>(dialog, nullptr, [&](const WindowTable::Lock& lock, WindowRecord& record) -> HWND {
    for (HWND child : record.children) {
      // Looks at direct children only. When several share an id, the topmost wins. The result of
      // find is used unchecked, which relies on children lists holding live handles only.
      if (static_cast<int>(WindowTable::find(lock, child)->id) == id) return child;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
  });
}

int WINAPI GetDlgCtrlID(HWND window) {
  return WindowAccess::checked(window, 0, [](const WindowTable::Lock&, WindowRecord& record) {
    return static_cast<int>(record.id);
  });
}

// Top-level windows only, in z-order; both names compare without regard to case.
HWND WINAPI FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  // Covers the direct children of the container and goes no deeper. Passing the last match back as
  // childAfter continues below it: with children A, B, C and childAfter A, the search starts at B.
  auto search = [&](const WindowTable::Lock& lock, WindowRecord& container) -> HWND {
    // The search starts after childAfter, which must be a direct child.
    auto from = container.children.begin();
    if (childAfter != nullptr) {
      from = std::find(container.children.begin(), container.children.end(), childAfter);
      if (from == container.children.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      ++from;
    }
    for (auto it = from; it != container.children.end(); ++it) {
      WindowRecord* record = WindowTable::find(lock, *it);
      if (record == nullptr || !win32posix::classMatches(*record, className)) continue;
      // The stored text is compared, with no WM_GETTEXT sent, because no window procedure may be
      // called while the table's lock is held.
      if (windowName == nullptr || strcasecmp(record->text.c_str(), windowName) == 0) return *it;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  };
  return WindowAccess::checked<HWND>(parent != nullptr ? parent : WindowTable::desktop(), nullptr, search);
}

// With a null parent the search runs over the desktop's children, so windows under the
// message-only root are not found.
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
  return FindWindowExA(nullptr, nullptr, className, windowName);
}

DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  return WindowAccess::checked<DWORD>(window, 0, [&](const WindowTable::Lock&, WindowRecord& record) {
    // The table holds only windows of this process, so its own id is the answer for each of them.
    if (processId != nullptr) *processId = static_cast<DWORD>(getpid());
    return record.threadId;
  });
}
