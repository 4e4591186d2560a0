// Small controls of the tests' own that answer WM_GETDLGCODE as the standard
// ones do, so that the dialog manager's keyboard interface can be pinned on
// both builds without depending on how a real control draws or behaves:
//   "Kelvane Test Button"  DLGC_BUTTON with DLGC_DEFPUSHBUTTON or
//                          DLGC_UNDEFPUSHBUTTON by its style; BM_CLICK and
//                          Space (down, up) send BN_CLICKED; BM_SETSTYLE works
//   "Kelvane Test Check"   DLGC_BUTTON; BM_CLICK toggles its check (BM_GETCHECK)
//   "Kelvane Test Edit"    DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
//                          remembers the last EM_SETSEL (EM_GETSEL)
//   "Kelvane Test Label"   DLGC_STATIC
// Each logs "<id> WM_SETFONT" into the events when it is given a font.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

class TestControls {
 public:
  static constexpr const char* button = "Kelvane Test Button";
  static constexpr const char* check = "Kelvane Test Check";
  static constexpr const char* edit = "Kelvane Test Edit";
  static constexpr const char* label = "Kelvane Test Label";

  static void registerAll();
  static void unregisterAll();
  static std::vector<std::string>& events();
};
