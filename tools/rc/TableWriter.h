// Writes compiled resources as the C++ source of the native build's resource
// table (see platform/posix/kernel32/ResourceTable.h).
#pragma once

#include <string>
#include <vector>

#include "tools/rc/Resource.h"

namespace rc {

std::string writeTable(const std::vector<Resource>& resources, const std::string& scriptName);

}  // namespace rc
