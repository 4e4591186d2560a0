// Reading and changing a window's record under the window table's lock, from
// any thread: the lock is taken, the record found, and the body runs only
// when the window still exists. The body gets the lock as proof for the
// table's other accessors; like every holder of the lock, it calls no window
// procedure.
#pragma once

#include "platform/posix/user32/windows/WindowTable.h"

namespace win32posix {

class WindowAccess {
 public:
  // Runs body(lock, record) and returns its result; `fallback` when the window is gone.
  template <typename Result, typename Body>
  static Result with(HWND window, Result fallback, Body body) {
    WindowTable::Lock lock;
    WindowRecord* record = WindowTable::find(lock, window);
    return record != nullptr ? body(lock, *record) : fallback;
  }

  // Runs body(lock, record); false when the window is gone.
  template <typename Body>
  static bool with(HWND window, Body body) {
    return with(window, false, [&](const WindowTable::Lock& lock, WindowRecord& record) {
      body(lock, record);
      return true;
    });
  }

  // As with(window, fallback, body), for an entry point that answers a
  // window that is gone with ERROR_INVALID_WINDOW_HANDLE.
  template <typename Result, typename Body>
  static Result checked(HWND window, Result fallback, Body body) {
    WindowTable::Lock lock;
    WindowRecord* record = WindowTable::find(lock, window);
    if (record == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return fallback;
    }
    return body(lock, *record);
  }

  // Whether the window still exists; a remembered handle may have died.
  static bool exists(HWND window) {
    return with(window, [](const WindowTable::Lock&, WindowRecord&) {});
  }
};

}  // namespace win32posix
