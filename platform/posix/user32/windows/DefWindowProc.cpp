// DefWindowProcA: the default processing Windows documents for the messages
// this system uses. Drawing is left to the display back end, so the painting
// messages only report that nothing was drawn.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/posix/user32/windows/WindowPlacement.h"
#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {
namespace {

constexpr WPARAM SC_CLOSE_COMMAND = 0xF060;
constexpr LRESULT HIT_CLIENT = 1;
constexpr LRESULT MOUSE_ACTIVATE = 1;

void setText(HWND window, LPCSTR text) {
  WindowAccess::with(window, [&](const WindowTable::Lock&, WindowRecord& record) {
    record.text = text != nullptr ? text : "";
  });
}

// Copies at most size - 1 characters and a terminating zero; the result counts the characters.
LRESULT copyText(HWND window, WPARAM size, LPSTR buffer) {
  if (size == 0 || buffer == nullptr) return 0;
  return WindowAccess::with<LRESULT>(window, 0, [&](const WindowTable::Lock&, WindowRecord& record) {
    size_t count = std::min(record.text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, record.text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
  });
}

LRESULT textLength(HWND window) {
  return WindowAccess::with<LRESULT>(window, 0, [](const WindowTable::Lock&, WindowRecord& record) {
    return static_cast<LRESULT>(record.text.size());
  });
}

LRESULT swapIcon(HWND window, WPARAM kind, HICON icon) {
  return WindowAccess::with<LRESULT>(window, 0, [&](const WindowTable::Lock&, WindowRecord& record) {
    HICON& slot = kind == ICON_BIG ? record.bigIcon : record.smallIcon;
    HICON previous = slot;
    slot = icon;
    return reinterpret_cast<LRESULT>(previous);
  });
}

LRESULT iconOf(HWND window, WPARAM kind) {
  return WindowAccess::with<LRESULT>(window, 0, [&](const WindowTable::Lock&, WindowRecord& record) {
    return reinterpret_cast<LRESULT>(kind == ICON_BIG ? record.bigIcon : record.smallIcon);
  });
}

bool hasBackground(HWND window) {
  return WindowAccess::with(window, false, [](const WindowTable::Lock&, WindowRecord& record) {
    return record.windowClass->background != nullptr;
  });
}

DWORD styleOf(HWND window) {
  return WindowAccess::with<DWORD>(window, 0, [](const WindowTable::Lock&, WindowRecord& record) {
    return record.style;
  });
}

// A sizable or overlapped window keeps to the limits WM_GETMINMAXINFO gives.
void limitSize(HWND window, WINDOWPOS* position) {
  DWORD style = styleOf(window);
  if ((position->flags & SWP_NOSIZE) != 0) return;
  if ((style & WS_THICKFRAME) == 0 && (style & (WS_POPUP | WS_CHILD)) != 0) return;
  RECT screen;
  GetWindowRect(GetDesktopWindow(), &screen);
  POINT size{screen.right - screen.left, screen.bottom - screen.top};
  MINMAXINFO limits{size, size, POINT{0, 0}, POINT{0, 0}, size};
  SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  position->cx = std::max(std::min(position->cx, static_cast<int>(limits.ptMaxTrackSize.x)),
                          static_cast<int>(limits.ptMinTrackSize.x));
  position->cy = std::max(std::min(position->cy, static_cast<int>(limits.ptMaxTrackSize.y)),
                          static_cast<int>(limits.ptMinTrackSize.y));
}

// WM_MOVE with the client origin in the parent's client area (the screen for
// a top-level window), then WM_SIZE, each unless it did not change.
void reportPosition(HWND window, const WINDOWPOS& position) {
  WindowPlacement::ClientReport report{};
  if (!WindowPlacement::reportOf(window, &report)) return;
  if ((position.flags & SWP_NOCLIENTMOVE) == 0) SendMessageA(window, WM_MOVE, 0, report.origin);
  if ((position.flags & SWP_NOCLIENTSIZE) == 0) SendMessageA(window, WM_SIZE, report.sizeKind, report.size);
}

}  // namespace
}  // namespace win32posix

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace win32posix;
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (cs != nullptr && cs->lpszName != nullptr) setText(window, cs->lpszName);
      return TRUE;
    }
    case WM_SETTEXT:
      setText(window, reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return copyText(window, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
      return textLength(window);
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE_COMMAND) SendMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_SETICON:
      return swapIcon(window, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
      return iconOf(window, wParam);
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) SetFocus(window);
      return 0;
    case WM_WINDOWPOSCHANGING:
      limitSize(window, reinterpret_cast<WINDOWPOS*>(lParam));
      return 0;
    case WM_WINDOWPOSCHANGED:
      reportPosition(window, *reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_NCACTIVATE:
      return TRUE;
    case WM_NCHITTEST:
      return HIT_CLIENT;
    case WM_MOUSEACTIVATE:
      return MOUSE_ACTIVATE;
    case WM_ERASEBKGND:
      // The back end paints the class background; report it erased when there is one.
      return hasBackground(window) ? 1 : 0;
    default:
      return 0;
  }
}
