// Writes compiled resources as a .res file, the format windres and other
// resource compilers write: an empty leading entry, then for each resource a
// RESOURCEHEADER and its data, each DWORD-aligned. The tests compare it with
// windres's, byte for byte.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/Resource.h"

namespace rc {

std::string writeResFile(const std::vector<Resource>& resources);

}  // namespace rc
