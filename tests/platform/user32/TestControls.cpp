/*
 * Registers four window classes that share one procedure, which tells them apart by asking the
 * window for its class name on each message. A control's state lives in its style and its
 * GWLP_USERDATA slot, which holds a check mark or a packed selection. Clicks go to the parent as
 * WM_COMMAND, while font messages go to one log that grows until a caller clears it.
 */
#include "TestControls.h"

#include <cstring>

namespace {

std::string classOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

void notifyParent(HWND window) {
  SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
               reinterpret_cast<LPARAM>(window));
}

LRESULT dialogCode(HWND window) {
  std::string name = classOf(window);
  if (name == TestControls::button) {
    // The low four bits of the style hold the button kind: 0x50010001 gives 1, which is
    // BS_DEFPUSHBUTTON.
    DWORD kind = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & 0x0F;
    return DLGC_BUTTON | (kind == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
  }
  if (name == TestControls::check) return DLGC_BUTTON;
  if (name == TestControls::edit) return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
  return DLGC_STATIC;
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::string name = classOf(window);
  switch (message) {
    case WM_GETDLGCODE:
      return dialogCode(window);
    case WM_SETFONT:
      TestControls::events().push_back(std::to_string(GetDlgCtrlID(window)) + " WM_SETFONT");
      return 0;
    case BM_CLICK:
      if (name == TestControls::check) SetWindowLongPtrA(window, GWLP_USERDATA, !GetWindowLongPtrA(window, GWLP_USERDATA));
      notifyParent(window);
      return 0;
    case BM_GETCHECK:
      return GetWindowLongPtrA(window, GWLP_USERDATA);
    case BM_SETSTYLE:
      // Replaces only the kind: 0x50010000 with wParam 1 becomes 0x50010001, and the next
      // WM_GETDLGCODE reports a default button.
      SetWindowLongA(window, GWL_STYLE,
                     static_cast<LONG>((static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & ~0x0Fu) | (wParam & 0x0F)));
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && name == TestControls::button) notifyParent(window);
      return 0;
    case EM_SETSEL:
      // The start goes in the low word and the end in the high word, so 2 and 5 are kept as
      // 0x00050002.
      SetWindowLongPtrA(window, GWLP_USERDATA, MAKELONG(wParam, lParam));
      return 0;
    case EM_GETSEL:
      return GetWindowLongPtrA(window, GWLP_USERDATA);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

std::vector<std::string>& TestControls::events() {
  static std::vector<std::string> log;
  return log;
}

void TestControls::registerAll() {
  for (const char* name : {button, check, edit, label}) {
    WNDCLASSA description{};
    description.lpfnWndProc = procedure;
    description.hInstance = GetModuleHandleA(nullptr);
    description.lpszClassName = name;
    RegisterClassA(&description);
  }
}

void TestControls::unregisterAll() {
  for (const char* name : {button, check, edit, label}) UnregisterClassA(name, GetModuleHandleA(nullptr));
}
