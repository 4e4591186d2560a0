// CreateWindowExA, with the creation messages in Windows' order:
// WM_GETMINMAXINFO (overlapped or sizable windows), WM_NCCREATE, WM_NCCALCSIZE,
// WM_CREATE, then WM_SIZE and WM_MOVE (overlapped windows get them when first
// shown), WM_PARENTNOTIFY to the parent of a child, and the first ShowWindow
// for WS_VISIBLE.
#include <memory>

#include "platform/posix/user32/windows/ClassTable.h"
#include "platform/posix/user32/windows/ParentNotification.h"
#include "platform/posix/user32/messages/ThreadQueues.h"
#include "platform/posix/user32/windows/WindowDestruction.h"
#include "platform/posix/user32/windows/WindowPlacement.h"
#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {
namespace {

struct Placement {
  HWND parent = nullptr;
  HWND owner = nullptr;
};

bool isOverlapped(DWORD style) { return (style & (WS_POPUP | WS_CHILD)) == 0; }

HWND topLevelAncestor(const WindowTable::Lock& lock, WindowRecord* record) {
  while (record->isChild()) {
    WindowRecord* parent = WindowTable::find(lock, record->parent);
    if (parent == nullptr || WindowTable::isRoot(parent->handle)) break;
    record = parent;
  }
  return record->handle;
}

// A child lives in its parent; any other window lives on the desktop (or
// among the message-only windows) and is owned by the top-level window of
// the parent it was given.
bool placementOf(HWND given, DWORD style, Placement* placement) {
  if (given == HWND_MESSAGE) {
    placement->parent = WindowTable::messageRoot();
    return true;
  }
  WindowTable::Lock lock;
  WindowRecord* record = given != nullptr ? WindowTable::find(lock, given) : nullptr;
  if (given != nullptr && record == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if ((style & WS_CHILD) != 0) {
    if (record == nullptr) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return false;
    }
    placement->parent = record->handle;
    return true;
  }
  placement->parent = WindowTable::desktop();
  if (record != nullptr && !WindowTable::isRoot(given)) placement->owner = topLevelAncestor(lock, record);
  return true;
}

RECT screenRect() {
  WindowTable::Lock lock;
  return WindowTable::find(lock, WindowTable::desktop())->windowRect;
}

// CW_USEDEFAULT places and sizes overlapped windows; elsewhere it means 0.
void applyDefaults(DWORD style, CREATESTRUCTA& cs) {
  if (isOverlapped(style)) {
    RECT screen = screenRect();
    if (cs.x == CW_USEDEFAULT) cs.x = cs.y = 0;
    if (cs.y == CW_USEDEFAULT) cs.y = 0;
    if (cs.cx == CW_USEDEFAULT) {
      cs.cx = (screen.right - screen.left) * 3 / 4;
      cs.cy = (screen.bottom - screen.top) * 3 / 4;
    }
  } else {
    if (cs.x == CW_USEDEFAULT) cs.x = 0;
    if (cs.y == CW_USEDEFAULT) cs.y = 0;
    if (cs.cx == CW_USEDEFAULT) cs.cx = 0;
    if (cs.cy == CW_USEDEFAULT) cs.cy = 0;
  }
  if (cs.cx < 0) cs.cx = 0;
  if (cs.cy < 0) cs.cy = 0;
}

// Overlapped windows always have a caption and clip their siblings; the
// window edge follows the frame, as Windows sets it.
DWORD adjustedStyle(DWORD style) {
  if (isOverlapped(style)) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  return style & ~static_cast<DWORD>(WS_VISIBLE);
}

DWORD adjustedExStyle(DWORD style, DWORD exStyle) {
  bool framed = (exStyle & WS_EX_DLGMODALFRAME) != 0 ||
                ((style & (WS_DLGFRAME | WS_THICKFRAME)) != 0 && (exStyle & WS_EX_STATICEDGE) == 0);
  return framed ? (exStyle | WS_EX_WINDOWEDGE) : (exStyle & ~static_cast<DWORD>(WS_EX_WINDOWEDGE));
}

HWND enter(const std::shared_ptr<ClassRecord>& windowClass, const CREATESTRUCTA& cs, DWORD style,
           const Placement& placement) {
  auto record = std::make_unique<WindowRecord>();
  record->windowClass = windowClass;
  record->procedure = windowClass->procedure;
  record->instance = cs.hInstance;
  record->style = adjustedStyle(style);
  record->exStyle = adjustedExStyle(style, cs.dwExStyle);
  record->id = reinterpret_cast<LONG_PTR>(cs.hMenu);
  record->parent = placement.parent;
  record->owner = placement.owner;
  record->windowRect = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
  record->clientRect = record->windowRect;
  record->threadId = GetCurrentThreadId();
  record->queue = ThreadQueues::current();
  record->extraBytes.assign(static_cast<size_t>(windowClass->windowExtraBytes), 0);
  record->sizePending = isOverlapped(style);
  WindowTable::Lock lock;
  return WindowTable::add(lock, std::move(record));
}

void setRects(HWND window, const RECT& windowRect, const RECT& clientRect) {
  WindowAccess::with(window, [&](const WindowTable::Lock&, WindowRecord& record) {
    record.windowRect = windowRect;
    record.clientRect = clientRect;
  });
}

MINMAXINFO defaultLimits() {
  RECT screen = screenRect();
  POINT size{screen.right - screen.left, screen.bottom - screen.top};
  return MINMAXINFO{size, size, POINT{0, 0}, POINT{0, 0}, size};
}

// WM_GETMINMAXINFO may bound the size the window is created with.
void askLimits(HWND window, CREATESTRUCTA& cs) {
  MINMAXINFO limits = defaultLimits();
  SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  if (cs.cx > limits.ptMaxTrackSize.x) cs.cx = limits.ptMaxTrackSize.x;
  if (cs.cy > limits.ptMaxTrackSize.y) cs.cy = limits.ptMaxTrackSize.y;
  if (cs.cx < limits.ptMinTrackSize.x) cs.cx = limits.ptMinTrackSize.x;
  if (cs.cy < limits.ptMinTrackSize.y) cs.cy = limits.ptMinTrackSize.y;
  RECT rect{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
  setRects(window, rect, rect);
}

// Steps 3 to 8 of creation; false when the window did not survive them.
bool runCreationMessages(HWND window, CREATESTRUCTA& cs, DWORD style) {
  if ((style & WS_THICKFRAME) != 0 || isOverlapped(style)) askLimits(window, cs);
  if (!IsWindow(window)) return false;
  if (!SendMessageA(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    WindowDestruction::abandon(window);
    return false;
  }
  RECT client{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
  SendMessageA(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  setRects(window, RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy}, client);
  if (!IsWindow(window)) return false;
  if (SendMessageA(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    WindowDestruction::abandon(window);
    return false;
  }
  if (!IsWindow(window)) return false;
  if (!isOverlapped(style)) WindowPlacement::sendSizeAndMove(window);
  if ((style & WS_CHILD) != 0) ParentNotification::send(window, WM_CREATE);
  if ((style & WS_VISIBLE) != 0 && IsWindow(window)) ShowWindow(window, SW_SHOW);
  return IsWindow(window) != FALSE;
}

}  // namespace
}  // namespace win32posix

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  using namespace win32posix;
  std::shared_ptr<ClassRecord> windowClass = ClassTable::instance().find(className, instance);
  if (windowClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // A top-level window's hMenu names a menu, and this layer has none to name.
  if ((style & WS_CHILD) == 0 && menu != nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  Placement placement;
  if (!placementOf(parent, style, &placement)) return nullptr;
  CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                   windowName, className, exStyle};
  applyDefaults(style, cs);
  HWND window = enter(windowClass, cs, style, placement);
  if (window == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return runCreationMessages(window, cs, style) ? window : nullptr;
}
