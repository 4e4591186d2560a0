// What a resource script says, after parsing and before encoding: the dialog
// templates and icons, in the terms of the binary formats they become.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/rc/Diagnostic.h"

namespace rc {

// A dialog template's menu, class, control class or control text: an ordinal
// (0xFFFF followed by the number) or a string; an empty string is one zero.
struct NameOrOrdinal {
  std::optional<uint16_t> ordinal;
  std::string text;
};

struct DialogControl {
  uint32_t helpId = 0;
  uint32_t exStyle = 0;
  uint32_t style = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t cx = 0;
  int16_t cy = 0;
  uint32_t id = 0;
  NameOrOrdinal windowClass;
  NameOrOrdinal text;
};

struct DialogFont {
  uint16_t pointSize = 0;
  uint16_t weight = 0;
  uint8_t italic = 0;
  uint8_t charset = 0;
  std::string face;
};

struct DialogResource {
  uint16_t name = 0;
  Location where;
  uint32_t helpId = 0;
  uint32_t exStyle = 0;
  uint32_t style = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t cx = 0;
  int16_t cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  std::string caption;
  // Written only when the style holds DS_SETFONT.
  DialogFont font;
  std::vector<DialogControl> controls;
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
