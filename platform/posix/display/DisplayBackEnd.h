// A screen for the window manager's windows. A back end only reads the
// window table and posts input; the windows keep all their state.
#pragma once

namespace win32posix {

class DisplayBackEnd {
 public:
  virtual ~DisplayBackEnd() = default;
  virtual const char* name() const = 0;
  // How many times the screen has been drawn.
  virtual unsigned long long repaints() const = 0;
};

}  // namespace win32posix
