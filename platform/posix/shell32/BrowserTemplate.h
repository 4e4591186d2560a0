// The folder browser's dialog template, built in memory in the plain
// DLGTEMPLATE form that DialogBoxIndirectParamA reads.
//
// The ids are those of the browser a Windows program meets: OK and Cancel are
// IDOK and IDCANCEL, the folder view (a tree there, a list of sub-folders
// here), the title and the status text keep the ids the system's browser
// gives them, so a test driver finds the same controls on both builds.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

namespace win32posix {

class BrowserTemplate {
 public:
  static const int folderListId = 0x3741;
  static const int titleId = 0x3742;
  static const int statusId = 0x3743;
  // Ours alone: the path of the selected folder.
  static const int pathId = 0x3745;

  static const char* const caption;

  BrowserTemplate();
  LPCDLGTEMPLATEA get() const { return reinterpret_cast<LPCDLGTEMPLATEA>(words.data()); }

 private:
  struct Item {
    WORD classAtom;
    int id;
    DWORD style;
    short x, y, cx, cy;
    const char* text;
  };

  void header(WORD count, short cx, short cy);
  void item(const Item& control);
  void text(const char* ascii);
  void dword(DWORD value);
  void alignToDword();

  std::vector<WORD> words;
};

}  // namespace win32posix
