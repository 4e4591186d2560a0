// A dialog template read the way Windows reads one: the extended form
// (DLGTEMPLATEEX, which resource compilers write for DIALOGEX) or the plain
// DLGTEMPLATE, laid out as platform/templates/DialogTemplateFormat.h says.
// Strings in a template are UTF-16; here they are ANSI (UTF-8). A class
// given as an ordinal becomes the predefined class's name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace win32posix {

struct TemplateRecord {
  // A class, menu or text given either as a string or as a 16-bit ordinal.
  struct Name {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::string text;
    bool empty() const { return !isOrdinal && text.empty(); }
  };

  struct Item {
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    Name className;
    Name text;  // an ordinal text names a resource (an icon for a static)
    const BYTE* creationData = nullptr;  // handed to the control as its creation parameter
  };

  struct Font {
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charSet = 0;
    std::string faceName;
  };

  bool extended = false;
  DWORD helpId = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  Name menu;
  Name className;  // empty: the predefined dialog class
  std::string caption;
  bool hasFont = false;
  Font font;
  std::vector<Item> items;

  // Reads the template at `data`; `size` bounds the reading (a template given
  // in memory has no known size). False when the bytes do not form a template.
  static bool parse(const void* data, size_t size, TemplateRecord* result);
  // The name of the predefined class with this ordinal ("Button" for 0x80), or "".
  static std::string predefinedClass(WORD ordinal);
};

}  // namespace win32posix
