// An extended dialog template (DLGTEMPLATEEX and its DLGITEMTEMPLATEEX
// records) read back from its bytes, the way the dialog manager reads it, so
// that tests can compare each field with what the dialog must be. The model
// and the layout are platform/templates/DialogTemplateFormat.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/templates/DialogTemplateFormat.h"

// The template in bytes; nothing, with the reason in whyNot, when they are
// not the extended form, run out before the template does, a control
// carries creation data, or a string is not ASCII.
std::optional<templates::DialogTemplateFormat::Dialog> decodeDialogTemplate(const unsigned char* bytes, size_t size,
                                                                            std::string& whyNot);
