// A registered window class. Windows keep a share of their class, so a class
// record outlives its unregistration for as long as a window still uses it.
#pragma once

#include <atomic>
#include <string>

#include "platform/win32.h"

namespace win32posix {

struct ClassRecord {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  int classExtraBytes = 0;
  int windowExtraBytes = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  LPCSTR menuName = nullptr;  // an ordinal or a pointer kept as the caller gave it
  // Found from every module; the classes the window manager itself provides are global.
  bool global = false;
  std::atomic<int> windowCount{0};
};

}  // namespace win32posix
