// The names a resource script takes from the Windows headers (window, dialog,
// static, button and edit styles, extended styles, the standard dialog ids),
// with their published values. They stand in for <windows.h>, which the
// native build has no copy of; an #include <...> in a script is skipped.
#pragma once

#include <cstdint>
#include <vector>

namespace rc {

struct Constant {
  const char* name;
  uint32_t value;
};

const std::vector<Constant>& builtinConstants();

}  // namespace rc
