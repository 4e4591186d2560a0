// Writes a plain dialog template (DLGTEMPLATE and its items) in memory, the
// way the system builds the dialogs it makes itself, such as message boxes.
// The layout is platform/templates/DialogTemplateFormat.h.
#pragma once

#include <string>
#include <vector>

#include "platform/templates/DialogTemplateFormat.h"
#include "platform/win32.h"

namespace win32posix {

class DialogTemplateWriter {
 public:
  struct Rect {
    short x, y, cx, cy;
  };

  DialogTemplateWriter(DWORD style, DWORD exStyle, Rect rect, const std::string& caption, WORD pointSize,
                       const std::string& faceName);
  // className is a predefined class's ordinal (0x80 Button, 0x82 Static).
  void addItem(DWORD style, Rect rect, WORD id, WORD classOrdinal, const std::string& text);
  // The vector's storage is aligned for any type, as a template must be.
  LPCDLGTEMPLATEA data() const { return reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()); }

 private:
  templates::DialogTemplateFormat::Dialog contents;
  std::vector<uint8_t> bytes;
};

}  // namespace win32posix
