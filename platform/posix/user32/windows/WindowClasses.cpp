// RegisterClassExA, RegisterClassA, GetClassInfoExA, UnregisterClassA and GetClassNameA.
#include <algorithm>
#include <cstring>

#include "platform/posix/user32/windows/ClassTable.h"
#include "platform/posix/user32/windows/WindowAccess.h"

using win32posix::ClassTable;

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
  // cbSize must equal the structure's size exactly; it is checked before any other field is used.
  if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return ClassTable::instance().add(*windowClass, false);
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
  if (windowClass == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Filled by position, so the values must stay in WNDCLASSEXA's field order. The trailing null is
  // hIconSm, for which WNDCLASSA has no counterpart.
  WNDCLASSEXA extended{sizeof(WNDCLASSEXA),      windowClass->style,        windowClass->lpfnWndProc,
                       windowClass->cbClsExtra,  windowClass->cbWndExtra,   windowClass->hInstance,
                       windowClass->hIcon,       windowClass->hCursor,      windowClass->hbrBackground,
                       windowClass->lpszMenuName, windowClass->lpszClassName, nullptr};
  return ClassTable::instance().add(extended, false);
}

// Returns the class atom, as Windows does.
BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA windowClass) {
  // Holding the shared_ptr keeps the record alive while its fields are copied, even if the class
  // is unregistered meanwhile.
  std::shared_ptr<win32posix::ClassRecord> found = ClassTable::instance().find(className, instance);
  if (found == nullptr || windowClass == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  windowClass->style = found->style;
  windowClass->lpfnWndProc = found->procedure;
  windowClass->cbClsExtra = found->classExtraBytes;
  windowClass->cbWndExtra = found->windowExtraBytes;
  windowClass->hInstance = found->instance;
  windowClass->hIcon = found->icon;
  windowClass->hCursor = found->cursor;
  windowClass->hbrBackground = found->background;
  windowClass->lpszMenuName = found->menuName;
  // The caller's own pointer comes back here, not the record's string, so it stays valid only as
  // long as the caller keeps it.
  windowClass->lpszClassName = className;
  windowClass->hIconSm = found->smallIcon;
  return found->atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  return ClassTable::instance().remove(className, instance) ? TRUE : FALSE;
}

int WINAPI GetClassNameA(HWND window, LPSTR className, int maxCount) {
  // Rejecting a maxCount below 1 also keeps the subtraction below from wrapping to a huge size_t.
  if (className == nullptr || maxCount <= 0) return 0;
  using win32posix::WindowTable;
  return win32posix::WindowAccess::checked(window, 0, [&](const WindowTable::Lock&, win32posix::WindowRecord& record) {
    const std::string& name = record.windowClass->name;
    // One byte is kept for the terminator: "Button" with maxCount 4 gives min(6, 3) = 3, so "But"
    // is stored and 3 returned.
    size_t count = std::min(name.size(), static_cast<size_t>(maxCount) - 1);
    std::memcpy(className, name.data(), count);
    className[count] = '\0';
    return static_cast<int>(count);
  });
}
