// Everything the window manager knows about one window. A display back end
// draws from these fields, and later parts (dialog manager, standard controls)
// keep their state in the extra bytes, as Windows does. Records live in the
// window table and are read and written only under its lock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/posix/user32/windows/ClassRecord.h"
#include "platform/posix/user32/dialogs/DialogState.h"
#include "platform/win32.h"

namespace win32posix {

class MessageQueue;

struct WindowRecord {
  HWND handle = nullptr;
  std::shared_ptr<ClassRecord> windowClass;
  WNDPROC procedure = nullptr;
  HINSTANCE instance = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;  // the control identifier of a child, the menu of a top-level window
  LONG_PTR userData = 0;
  HWND parent = nullptr;  // the desktop (or the message-only root) for top-level windows
  HWND owner = nullptr;
  // Both in the parent's client coordinates (screen coordinates for top-level windows).
  RECT windowRect = {0, 0, 0, 0};
  RECT clientRect = {0, 0, 0, 0};
  std::string text;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  HFONT font = nullptr;
  DWORD threadId = 0;  // 0 for the windows of the system (the desktop)
  std::shared_ptr<MessageQueue> queue;
  std::vector<unsigned char> extraBytes;
  std::vector<HWND> children;  // top of the z-order first
  DialogState dialog;
  // An overlapped window learns its size (WM_SIZE, WM_MOVE) when first shown.
  bool sizePending = false;
  bool destroying = false;

  bool isChild() const { return (style & WS_CHILD) != 0; }
  bool isVisible() const { return (style & WS_VISIBLE) != 0; }
  bool isEnabled() const { return (style & WS_DISABLED) == 0; }
};

}  // namespace win32posix
