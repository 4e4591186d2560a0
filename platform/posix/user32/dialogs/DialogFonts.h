// The fonts that dialog templates name. There is no GDI here, so a font is a
// description a display back end can use, behind a handle that WM_SETFONT and
// WM_GETFONT pass around. Equal descriptions share one handle, as a template
// run twice gets the same font; fonts are never freed, and there are only as
// many as distinct template fonts.
#pragma once

#include <string>

#include "platform/win32.h"

namespace win32posix {

struct FontDescription {
  std::string faceName;
  int pointSize = 0;
  int weight = 0;
  bool italic = false;
  int charSet = 0;
};

class DialogFonts {
 public:
  static HFONT handleFor(const FontDescription& description);
  // False for a handle that no template font was given.
  static bool describe(HFONT font, FontDescription* description);
};

}  // namespace win32posix
