// GetWindowLongA / SetWindowLongA and the pointer-sized forms. As in 64-bit
// Windows, the pointer-sized fields (procedure, instance, parent, user data)
// answer only to the ...LongPtr forms; indices from 0 up address the class's
// extra window bytes.
#include <cstring>

#include "platform/posix/user32/windows/WindowAccess.h"

namespace win32posix {
namespace {

bool isPointerField(int index) {
  return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT || index == GWLP_USERDATA;
}

bool extraRange(const WindowRecord& record, int index, size_t size) {
  return index >= 0 && static_cast<size_t>(index) + size <= record.extraBytes.size();
}

// For a non-negative index, the extra bytes it names; false (with the last
// error set) when they lie outside the window's.
bool extraField(WindowRecord& record, int index, size_t size, unsigned char** extra) {
  if (index < 0) return true;
  if (!extraRange(record, index, size)) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  *extra = &record.extraBytes[static_cast<size_t>(index)];
  return true;
}

// Reads a field; false (with the last error set) when the index is wrong.
bool readFrom(WindowRecord& record, int index, size_t size, LONG_PTR* value) {
  unsigned char* extra = nullptr;
  if (!extraField(record, index, size, &extra)) return false;
  if (extra != nullptr) {
    if (size == sizeof(LONG)) {
      LONG small;
      std::memcpy(&small, extra, sizeof small);
      *value = small;
    } else {
      std::memcpy(value, extra, sizeof *value);
    }
    return true;
  }
  switch (index) {
    case GWL_STYLE:
      *value = static_cast<LONG>(record.style);
      return true;
    case GWL_EXSTYLE:
      *value = static_cast<LONG>(record.exStyle);
      return true;
    case GWLP_ID:
      *value = record.id;
      return true;
    case GWLP_WNDPROC:
      *value = reinterpret_cast<LONG_PTR>(record.procedure);
      return true;
    case GWLP_HINSTANCE:
      *value = reinterpret_cast<LONG_PTR>(record.instance);
      return true;
    case GWLP_HWNDPARENT:
      *value = reinterpret_cast<LONG_PTR>(record.isChild() ? record.parent : record.owner);
      return true;
    case GWLP_USERDATA:
      *value = record.userData;
      return true;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return false;
  }
}

// False (with the last error set) when the window or the index is wrong.
bool readField(HWND window, int index, size_t size, LONG_PTR* value) {
  return WindowAccess::checked(window, false, [&](const WindowTable::Lock&, WindowRecord& record) {
    return readFrom(record, index, size, value);
  });
}

// Writes a field other than the styles; returns the previous value through `previous`.
bool writeInto(WindowRecord& record, int index, size_t size, LONG_PTR value, LONG_PTR* previous) {
  unsigned char* place = nullptr;
  if (!extraField(record, index, size, &place)) return false;
  if (place != nullptr) {
    if (size == sizeof(LONG)) {
      LONG small = static_cast<LONG>(value), old;
      std::memcpy(&old, place, sizeof old);
      std::memcpy(place, &small, sizeof small);
      *previous = old;
    } else {
      std::memcpy(previous, place, sizeof *previous);
      std::memcpy(place, &value, sizeof value);
    }
    return true;
  }
  switch (index) {
    case GWLP_ID:
      *previous = record.id;
      record.id = value;
      return true;
    case GWLP_WNDPROC:
      *previous = reinterpret_cast<LONG_PTR>(record.procedure);
      record.procedure = reinterpret_cast<WNDPROC>(value);
      return true;
    case GWLP_HINSTANCE:
      *previous = reinterpret_cast<LONG_PTR>(record.instance);
      record.instance = reinterpret_cast<HINSTANCE>(value);
      return true;
    case GWLP_HWNDPARENT:
      // For a top-level window this is its owner; children change parent through SetParent.
      if (record.isChild()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      *previous = reinterpret_cast<LONG_PTR>(record.owner);
      record.owner = reinterpret_cast<HWND>(value);
      return true;
    case GWLP_USERDATA:
      *previous = record.userData;
      record.userData = value;
      return true;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return false;
  }
}

bool writeField(HWND window, int index, size_t size, LONG_PTR value, LONG_PTR* previous) {
  return WindowAccess::checked(window, false, [&](const WindowTable::Lock&, WindowRecord& record) {
    return writeInto(record, index, size, value, previous);
  });
}

// A style change is announced with WM_STYLECHANGING, which may amend it, and
// confirmed with WM_STYLECHANGED.
LONG_PTR writeStyle(HWND window, int index, LONG value) {
  LONG_PTR old;
  if (!readField(window, index, sizeof(LONG), &old)) return 0;
  STYLESTRUCT change{static_cast<DWORD>(old), static_cast<DWORD>(value)};
  SendMessageA(window, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  bool stored = WindowAccess::checked(window, false, [&](const WindowTable::Lock&, WindowRecord& record) {
    (index == GWL_STYLE ? record.style : record.exStyle) = change.styleNew;
    return true;
  });
  if (!stored) return 0;
  SendMessageA(window, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  return old;
}

LONG_PTR write(HWND window, int index, size_t size, LONG_PTR value) {
  if (index == GWL_STYLE || index == GWL_EXSTYLE) return writeStyle(window, index, static_cast<LONG>(value));
  LONG_PTR previous = 0;
  return writeField(window, index, size, value, &previous) ? previous : 0;
}

}  // namespace
}  // namespace win32posix

LONG WINAPI GetWindowLongA(HWND window, int index) {
  LONG_PTR value = 0;
  if (win32posix::isPointerField(index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return win32posix::readField(window, index, sizeof(LONG), &value) ? static_cast<LONG>(value) : 0;
}

LONG WINAPI SetWindowLongA(HWND window, int index, LONG newLong) {
  if (win32posix::isPointerField(index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return static_cast<LONG>(win32posix::write(window, index, sizeof(LONG), newLong));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) {
  LONG_PTR value = 0;
  size_t size = (index == GWL_STYLE || index == GWL_EXSTYLE) ? sizeof(LONG) : sizeof(LONG_PTR);
  return win32posix::readField(window, index, size, &value) ? value : 0;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR newLong) {
  return win32posix::write(window, index, sizeof(LONG_PTR), newLong);
}
