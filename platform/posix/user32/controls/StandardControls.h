// The control classes user32 provides from the start: BUTTON, STATIC, EDIT
// and LISTBOX. Each is a built-in class whose window procedure keeps the
// control's state in a ControlState.
#pragma once

#include "platform/win32.h"

namespace win32posix {

class ClassTable;

class StandardControls {
 public:
  static void registerAll(ClassTable& table);

  static LRESULT CALLBACK buttonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK staticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK listBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace win32posix
