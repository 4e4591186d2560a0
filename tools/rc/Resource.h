// One compiled resource: the bytes Windows keeps for it in an executable.
#pragma once

#include <cstdint>
#include <vector>

namespace rc {

enum ResourceType : uint16_t { RT_ICON = 3, RT_DIALOG = 5, RT_GROUP_ICON = 14 };

struct Resource {
  uint16_t type = 0;
  uint16_t name = 0;
  // MOVEABLE | PURE | DISCARDABLE and friends; only a .res file records them.
  uint16_t memoryFlags = 0;
  std::vector<uint8_t> data;
};

}  // namespace rc
