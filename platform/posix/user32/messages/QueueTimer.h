// A timer of a thread's queue. Its WM_TIMER is made when the queue is read and
// the timer is due, so a late reader sees one message, never a backlog.
#pragma once

#include <chrono>

#include "platform/win32.h"

namespace win32posix {

struct QueueTimer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;  // milliseconds
  TIMERPROC procedure = nullptr;
  std::chrono::steady_clock::time_point due;
};

}  // namespace win32posix
