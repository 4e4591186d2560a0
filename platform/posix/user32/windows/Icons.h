// Icons and cursors. Nothing is drawn yet, so an icon is what a back end
// would draw from: a system icon's number, or the icon group resource of a
// module (its bytes stay in the resource table). Loading the same icon again
// gives the same handle, as LoadIconA's shared icons do on Windows.
#pragma once

#include "platform/win32.h"

namespace win32posix {

struct IconDescription {
  WORD systemId = 0;  // IDI_... for a system icon, else 0
  HMODULE module = nullptr;
  const BYTE* group = nullptr;  // the icon group resource (GRPICONDIR) of a module icon
  DWORD groupSize = 0;
};

class Icons {
 public:
  static HICON load(HINSTANCE instance, LPCSTR name);
  static HCURSOR loadCursor(HINSTANCE instance, LPCSTR name);
  static bool describe(HICON icon, IconDescription* description);
};

}  // namespace win32posix
