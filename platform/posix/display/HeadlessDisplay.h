// No screen: windows exist, take input from whoever sends it, and show nowhere.
// What tests and benchmarks run on.
#pragma once

#include "platform/posix/display/DisplayBackEnd.h"

namespace win32posix {

class HeadlessDisplay : public DisplayBackEnd {
 public:
  unsigned long long repaints() const override { return 0; }
};

}  // namespace win32posix
