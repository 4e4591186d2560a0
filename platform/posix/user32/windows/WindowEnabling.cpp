// EnableWindow and IsWindowEnabled. Disabling always sends WM_CANCELMODE
// first; WM_ENABLE follows only when the state changes. A window that loses
// its enabled state also loses the focus.
#include "platform/posix/user32/windows/Activation.h"
#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {
namespace {

// Sets the state and returns whether the window was disabled before.
bool exchangeDisabled(HWND window, bool disabled, bool* found) {
  *found = false;
  return WindowAccess::with(window, false, [&](const WindowTable::Lock&, WindowRecord& record) {
    *found = true;
    bool was = !record.isEnabled();
    record.style = disabled ? (record.style | WS_DISABLED) : (record.style & ~static_cast<DWORD>(WS_DISABLED));
    return was;
  });
}

}  // namespace
}  // namespace win32posix

BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
  using win32posix::Activation;
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!enable) SendMessageA(window, WM_CANCELMODE, 0, 0);
  bool found = false;
  bool wasDisabled = win32posix::exchangeDisabled(window, !enable, &found);
  if (!found) return FALSE;
  if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  if (!enable && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId() &&
      Activation::focusWithin(window)) {
    SetFocus(nullptr);
  }
  SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND window) {
  using win32posix::WindowTable;
  return win32posix::WindowAccess::with(window, FALSE, [](const WindowTable::Lock&, win32posix::WindowRecord& record) {
    return record.isEnabled() ? TRUE : FALSE;
  });
}
