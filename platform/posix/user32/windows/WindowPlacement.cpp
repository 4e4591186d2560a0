/*
 * Moves, sizes, shows and hides windows, and answers where they are. Showing and hiding normally
 * end in setPosition, which lets the window amend the request, works out the new rectangles,
 * stores them under the table lock and then announces the result. Stored rectangles are relative
 * to the parent's client area, so screen coordinates come from adding up client origins along the
 * parent chain. Messages go out with the lock released, and a handler may change or destroy the
 * window, so each later access looks it up again.
 */
#include "platform/posix/user32/windows/WindowPlacement.h"

#include "platform/posix/user32/windows/Activation.h"
#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {
namespace {

LONG widthOf(const RECT& r) { return r.right - r.left; }
LONG heightOf(const RECT& r) { return r.bottom - r.top; }

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A snapshot taken before any message is sent, so that setPosition can compare the outcome with
// the state it started from.
struct Geometry {
  RECT window;
  RECT client;
  bool child;
};

// The lambda returns nothing; the result tells only whether the window exists, and the output
// stays untouched if it does not.
bool geometryOf(HWND window, Geometry* geometry) {
  return WindowAccess::with(window, [&](const WindowTable::Lock&, WindowRecord& record) {
    *geometry = Geometry{record.windowRect, record.clientRect, record.isChild()};
  });
}

// The client area keeps its margins inside the window until WM_NCCALCSIZE says otherwise.
RECT shiftedClient(const Geometry& old, const RECT& window) {
  // Each edge keeps its distance from the same window edge. Window (10, 10, 110, 110) with client
  // (14, 30, 106, 106), placed at (50, 20, 200, 120), gives client (54, 40, 196, 116).
  return RECT{old.client.left - old.window.left + window.left, old.client.top - old.window.top + window.top,
              old.client.right - old.window.right + window.right,
              old.client.bottom - old.window.bottom + window.bottom};
}

// Rectangles, z-order and visibility change under one lock, so no other holder of the lock sees a
// half-applied move. False means a handler destroyed the window beforehand.
bool apply(HWND window, const WINDOWPOS& position, const RECT& windowRect, const RECT& clientRect) {
  return WindowAccess::with(window, [&](const WindowTable::Lock& lock, WindowRecord& record) {
    record.windowRect = windowRect;
    record.clientRect = clientRect;
    if ((position.flags & SWP_NOZORDER) == 0) WindowTable::placeInZOrder(lock, window, position.hwndInsertAfter);
    if ((position.flags & SWP_SHOWWINDOW) != 0) record.style |= WS_VISIBLE;
    // Applied after the show flag, so hiding wins if both are set.
    if ((position.flags & SWP_HIDEWINDOW) != 0) record.style &= ~static_cast<DWORD>(WS_VISIBLE);
  });
}

bool isVisibleOnScreen(HWND window) { return IsWindowVisible(window) != FALSE; }

// WM_SIZE's wParam for a window of the style.
WPARAM sizeKindOf(DWORD style) {
  // Tested first, so a style with both bits set reports SIZE_MAXIMIZED.
  if ((style & WS_MAXIMIZE) != 0) return SIZE_MAXIMIZED;
  return (style & WS_MINIMIZE) != 0 ? SIZE_MINIMIZED : SIZE_RESTORED;
}

}  // namespace

BOOL WindowPlacement::setPosition(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags,
                                  bool passActivation) {
  Geometry old;
  if (!geometryOf(window, &old) || WindowTable::isRoot(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  WINDOWPOS position{window, insertAfter, x, y, width, height, flags};
  // Ignored coordinates are replaced by the current ones, so handlers see real numbers and the new
  // rectangle can be built from position alone.
  if ((flags & SWP_NOMOVE) != 0) {
    position.x = old.window.left;
    position.y = old.window.top;
  }
  if ((flags & SWP_NOSIZE) != 0) {
    position.cx = widthOf(old.window);
    position.cy = heightOf(old.window);
  }
  // The handler may rewrite position, flags included; from here on the code reads position rather
  // than the arguments.
  if ((flags & SWP_NOSENDCHANGING) == 0) SendMessageA(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  // Clamped after the message, so that negative sizes from the caller and from the handler are
  // both caught.
  if (position.cx < 0) position.cx = 0;
  if (position.cy < 0) position.cy = 0;
  RECT windowRect{position.x, position.y, position.x + position.cx, position.y + position.cy};
  RECT clientRect = shiftedClient(old, windowRect);
  if (!sameRect(windowRect, old.window) || (position.flags & SWP_FRAMECHANGED) != 0) {
    // The handler receives the new window, old window and old client rectangles, and leaves the
    // new client rectangle in the first slot.
    NCCALCSIZE_PARAMS sizes{{windowRect, old.window, old.client}, &position};
    SendMessageA(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&sizes));
    clientRect = sizes.rgrc[0];
  }
  bool wasActive = GetActiveWindow() == window;
  if (!apply(window, position, windowRect, clientRect)) return FALSE;
  // True only when SWP_SHOWWINDOW is set and SWP_NOACTIVATE is clear; child windows are never
  // activated here.
  bool activates = (position.flags & (SWP_SHOWWINDOW | SWP_NOACTIVATE)) == SWP_SHOWWINDOW && !old.child;
  if (activates) Activation::activate(window);
  // These flags tell the WM_WINDOWPOSCHANGED handler what stayed the same. A pure move keeps the
  // client's width and height, so it gets SWP_NOCLIENTSIZE but not SWP_NOCLIENTMOVE.
  if (widthOf(clientRect) == widthOf(old.client) && heightOf(clientRect) == heightOf(old.client)) {
    position.flags |= SWP_NOCLIENTSIZE;
  }
  if (clientRect.left == old.client.left && clientRect.top == old.client.top) position.flags |= SWP_NOCLIENTMOVE;
  SendMessageA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  // wasActive was read before the style changed. Destruction passes false for passActivation
  // because it hands activation on itself.
  if ((position.flags & SWP_HIDEWINDOW) != 0 && wasActive && passActivation) Activation::passOn(window);
  return TRUE;
}

// The result is the earlier visibility, not success: showing a hidden window returns FALSE, just
// as a bad handle does, and only the latter sets the last error here.
BOOL WindowPlacement::show(HWND window, int command, bool passActivation) {
  bool wasVisible = false, child = false, sizePending = false;
  HWND parent = nullptr;
  bool found = WindowAccess::with(window, [&](const WindowTable::Lock&, WindowRecord& record) {
    wasVisible = record.isVisible();
    child = record.isChild();
    parent = record.parent;
    sizePending = record.sizePending;
  });
  if (!found || WindowTable::isRoot(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool showing = command != SW_HIDE;
  bool activates = showing && !child && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                   command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE && command != SW_FORCEMINIMIZE;
  // No state change means no messages from here, but showing an already visible window can still
  // activate it.
  if (showing == wasVisible) {
    if (activates) Activation::activate(window);
    return wasVisible ? TRUE : FALSE;
  }
  SendMessageA(window, WM_SHOWWINDOW, showing ? TRUE : FALSE, 0);
  if (child && !isVisibleOnScreen(parent)) {
    // Nothing on screen changes: only the style says what happens once the parent shows.
    WindowAccess::with(window, [&](const WindowTable::Lock&, WindowRecord& record) {
      record.style = showing ? (record.style | WS_VISIBLE) : (record.style & ~static_cast<DWORD>(WS_VISIBLE));
    });
  } else {
    // The zero coordinates and null insertAfter passed below are ignored because of the first
    // three flags.
    UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | (showing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) |
                 (activates ? 0u : static_cast<UINT>(SWP_NOACTIVATE));
    setPosition(window, nullptr, 0, 0, 0, 0, flags, passActivation);
  }
  // Focus must not stay inside a child that has just been hidden, so it moves to the parent.
  if (!showing && child && Activation::focusWithin(window)) Activation::setFocus(parent);
  if (showing && sizePending) {
    // Cleared before the messages go out, so a handler that hides and shows the window again does
    // not trigger the first pair twice.
    WindowAccess::with(window, [](const WindowTable::Lock&, WindowRecord& record) { record.sizePending = false; });
    sendSizeAndMove(window);
  }
  return wasVisible ? TRUE : FALSE;
}

void WindowPlacement::sendSizeAndMove(HWND window) {
  // Both messages use one snapshot, so WM_MOVE carries the origin from before the WM_SIZE handler
  // ran.
  ClientReport report{};
  if (!reportOf(window, &report)) return;
  SendMessageA(window, WM_SIZE, report.sizeKind, report.size);
  SendMessageA(window, WM_MOVE, 0, report.origin);
}

bool WindowPlacement::reportOf(HWND window, ClientReport* report) {
  return WindowAccess::with(window, [&](const WindowTable::Lock&, WindowRecord& record) {
    // MAKELPARAM puts the first value in the low 16 bits and the second in the high 16: a 300 by
    // 200 client gives 200 * 65536 + 300 = 13107500.
    const RECT& client = record.clientRect;
    *report = ClientReport{MAKELPARAM(client.left, client.top), sizeKindOf(record.style),
                           MAKELPARAM(widthOf(client), heightOf(client))};
  });
}

POINT WindowPlacement::clientOrigin(HWND window) {
  POINT origin{0, 0};
  WindowTable::Lock lock;
  // A child whose client starts at (10, 20), in a top-level window whose client starts at (104,
  // 130), gives (114, 150). The walk stops at the first non-child, so the desktop's own origin is
  // not added; an unknown window gives (0, 0).
  for (WindowRecord* record = WindowTable::find(lock, window); record != nullptr;
       record = WindowTable::find(lock, record->parent)) {
    origin.x += record->clientRect.left;
    origin.y += record->clientRect.top;
    if (WindowTable::isRoot(record->handle) || !record->isChild()) break;
  }
  return origin;
}

}  // namespace win32posix

using win32posix::WindowAccess;
using win32posix::WindowPlacement;
using win32posix::WindowRecord;
using win32posix::WindowTable;

BOOL WINAPI ShowWindow(HWND window, int command) { return WindowPlacement::show(window, command, true); }

BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  return WindowPlacement::setPosition(window, insertAfter, x, y, width, height, flags, true);
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW));
  return WindowPlacement::setPosition(window, nullptr, x, y, width, height, flags, true);
}

BOOL WINAPI IsWindowVisible(HWND window) {
  return WindowAccess::with(window, FALSE, [](const WindowTable::Lock& lock, WindowRecord& start) {
    // A window counts as visible only if it and its ancestors, the root included, have the style;
    // one hidden ancestor is enough for FALSE.
    for (WindowRecord* record = &start; record != nullptr; record = WindowTable::find(lock, record->parent)) {
      if (!record->isVisible()) return FALSE;
      if (WindowTable::isRoot(record->handle)) break;
    }
    return TRUE;
  });
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT own{};
  HWND parent = nullptr;
  bool found = WindowAccess::checked(window, false, [&](const WindowTable::Lock&, WindowRecord& record) {
    own = record.windowRect;
    // A root has no parent to be offset by, so its rectangle is returned as stored.
    parent = WindowTable::isRoot(window) ? nullptr : record.parent;
    return true;
  });
  if (!found) return FALSE;
  // The parent's origin is looked up after the lock is released: it takes the lock itself.
  POINT origin = parent != nullptr ? WindowPlacement::clientOrigin(parent) : POINT{0, 0};
  *rect = RECT{own.left + origin.x, own.top + origin.y, own.right + origin.x, own.bottom + origin.y};
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Client coordinates start at zero, so only the size matters: a stored (54, 40, 196, 116) is
  // returned as (0, 0, 142, 76).
  return WindowAccess::checked(window, FALSE, [&](const WindowTable::Lock&, WindowRecord& record) {
    *rect = RECT{0, 0, record.clientRect.right - record.clientRect.left,
                 record.clientRect.bottom - record.clientRect.top};
    return TRUE;
  });
}
