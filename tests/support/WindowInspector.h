// Reads what a window shows, from any thread of the process, through the
// messages and calls a user's tools would use; nothing here changes a window.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

class WindowInspector {
 public:
  static bool belongsToThisProcess(HWND window);
  static std::string className(HWND window);
  // Class names compare as Win32 compares them, without regard to case.
  static bool hasClass(HWND window, const std::string& name);
  // The window's text through WM_GETTEXT, so it is what the window itself
  // answers; a window of another thread answers on that thread.
  static std::string text(HWND window);
  static std::vector<HWND> children(HWND window);

  // For failure reports: the text in double quotes, line feeds as \n.
  static std::string quoted(const std::string& text);
  static std::string handleText(HWND window);
  // `"Kelvane" (#32770, visible, enabled)`.
  static std::string describe(HWND window);
};
