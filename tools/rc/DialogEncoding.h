// The extended dialog template (DLGTEMPLATEEX followed by its
// DLGITEMTEMPLATEEX records) of a script's dialog, byte for byte as windres
// writes it; the layout itself is platform/templates/DialogTemplateFormat.h.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/rc/Script.h"

namespace rc {

std::vector<uint8_t> encodeDialogTemplate(const DialogResource& dialog);

}  // namespace rc
