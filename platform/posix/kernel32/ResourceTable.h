// The program's resources as the native resource compiler (tools/rc) emits
// them: one constant table of binary resources, exactly the bytes Windows
// keeps in an executable's resource section.
//
// The generated object defines programResources; the layer only declares it,
// weakly, so a program without resources still links and FindResourceA then
// reports that the module has none. Being constant data, the table is in place
// before any static constructor runs, whatever the link order.
#pragma once

#include <cstddef>

#include "platform/win32.h"

namespace win32posix {

struct ResourceEntry {
  WORD type;  // an integer type: RT_DIALOG, RT_ICON, RT_GROUP_ICON
  WORD name;  // an integer id
  const BYTE* data;
  DWORD size;
};

struct ResourceTable {
  const ResourceEntry* entries;
  size_t count;
};

extern const ResourceTable programResources __attribute__((weak));

}  // namespace win32posix
