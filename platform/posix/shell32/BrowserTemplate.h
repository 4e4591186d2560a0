// The folder browser's dialog template, built in memory in the plain
// DLGTEMPLATE form that DialogBoxIndirectParamA reads
// (platform/templates/DialogTemplateFormat.h).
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

  // Where the parts stand in the template, in dialog units; BrowserLayout
  // moves them to fit the screen.
  struct Place {
    short x, y, cx, cy;
  };
  static constexpr Place titlePlace{7, 6, 206, 18};
  static constexpr Place statusPlace{7, 25, 206, 10};
  static constexpr Place pathPlace{7, 36, 206, 10};
  static constexpr Place listPlace{7, 48, 206, 120};
  static constexpr Place okPlace{107, 176, 50, 14};
  static constexpr Place cancelPlace{163, 176, 50, 14};
  static constexpr short width = 220;
  static constexpr short height = 197;

  BrowserTemplate();
  // The vector's storage is aligned for any type, as a template must be.
  LPCDLGTEMPLATEA get() const { return reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()); }

 private:
  std::vector<uint8_t> bytes;
};

}  // namespace win32posix
