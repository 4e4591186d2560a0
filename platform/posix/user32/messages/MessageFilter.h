// Which messages a GetMessageA or PeekMessageA call asks for: a window (with
// its descendants), thread messages only, or everything; and a range of numbers.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/win32.h"

namespace win32posix {

struct MessageFilter {
  enum class Windows { any, threadOnly, listed };
  Windows windows = Windows::any;
  std::vector<HWND> listed;  // the filter window and its descendants
  UINT first = 0;
  UINT last = 0;

  bool acceptsWindow(HWND window) const {
    switch (windows) {
      case Windows::any:
        return true;
      case Windows::threadOnly:
        return window == nullptr;
      case Windows::listed:
        return window != nullptr && std::find(listed.begin(), listed.end(), window) != listed.end();
    }
    return false;
  }
  bool acceptsNumber(UINT message) const {
    return (first == 0 && last == 0) || (message >= first && message <= last);
  }
  bool accepts(const MSG& message) const { return acceptsWindow(message.hwnd) && acceptsNumber(message.message); }
};

}  // namespace win32posix
