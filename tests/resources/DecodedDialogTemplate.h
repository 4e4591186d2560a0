// An extended dialog template (DLGTEMPLATEEX and its DLGITEMTEMPLATEEX
// records) read back from its bytes, the way the dialog manager reads it, so
// that tests can compare each field with what the dialog must be. The
// layout is platform/templates/DialogTemplateFormat.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DecodedDialogTemplate {
  // A menu, class or text field: an ordinal, or a string (ASCII here).
  struct NameOrOrdinal {
    bool isOrdinal = false;
    uint16_t ordinal = 0;
    std::string text;
  };

  struct Control {
    uint32_t helpId = 0;
    uint32_t exStyle = 0;
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t id = 0;
    NameOrOrdinal windowClass;
    NameOrOrdinal text;
    uint16_t extraCount = 0;
  };

  uint32_t helpId = 0;
  uint32_t exStyle = 0;
  uint32_t style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  std::string title;
  bool hasFont = false;
  uint16_t pointSize = 0;
  uint16_t weight = 0;
  uint8_t italic = 0;
  uint8_t charset = 0;
  std::string face;
  std::vector<Control> controls;
  // Where the last control's record ends; a template holds nothing after it.
  size_t end = 0;

  // The template in bytes; nothing, with the reason in whyNot, when they are
  // not the extended form, run out before the template does, or a string is
  // not ASCII.
  static std::optional<DecodedDialogTemplate> decode(const unsigned char* bytes, size_t size, std::string& whyNot);
};
