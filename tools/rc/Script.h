// What a resource script says, after parsing and before encoding: the dialog
// templates and icons, in the terms of the binary formats they become.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/templates/DialogTemplateFormat.h"
#include "tools/rc/Diagnostic.h"

namespace rc {

// A DIALOGEX statement: its resource number, where it stands, and the
// template it describes.
struct DialogResource {
  uint16_t name = 0;
  Location where;
  templates::DialogTemplateFormat::Dialog dialog;
};

struct IconStatement {
  uint16_t name = 0;
  std::string file;  // as written in the script
  Location where;
};

struct Script {
  std::vector<IconStatement> icons;
  std::vector<DialogResource> dialogs;
};

}  // namespace rc
