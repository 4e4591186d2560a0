// Recognises a message box among the dialogs of the process and reads it. A
// message box is a dialog whose children are only static texts (its message
// and its icon) and push buttons, with at least one of each; no other dialog
// that Kelvane shows is built so. The ids of the static controls are not
// documented and differ between systems, so the message is found by class.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

class MessageBoxView {
 public:
  static bool looksLikeOne(HWND window);
  // The non-empty static texts, joined by line feeds: the box's message.
  static std::string message(HWND window);
  static std::vector<int> buttonIds(HWND window);
  // "IDYES", or the number for an id that no message box button has.
  static std::string buttonName(int id);
};
