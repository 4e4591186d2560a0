// The extended dialog template (DLGTEMPLATEEX followed by its
// DLGITEMTEMPLATEEX records), byte for byte as windres writes it and as the
// dialog manager reads it.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/rc/Script.h"

namespace rc {

constexpr uint32_t DS_SETFONT = 0x40;

std::vector<uint8_t> encodeDialogTemplate(const Dialog& dialog);

}  // namespace rc
