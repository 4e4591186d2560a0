#include "platform/posix/user32/dialogs/DialogMnemonics.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/posix/user32/controls/ControlMessages.h"
#include "platform/posix/user32/dialogs/DialogAccess.h"
#include "platform/posix/user32/dialogs/DialogFocus.h"

namespace win32posix {
namespace {

using Children = std::vector<DialogAccess::Child>;

bool usable(const DialogAccess::Child& child) {
  return (child.style & WS_VISIBLE) != 0 && (child.style & WS_DISABLED) == 0;
}

std::string textOf(HWND window) {
  char buffer[512];
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

bool hasMnemonic(const DialogAccess::Child& child, char character) {
  UINT code = DialogFocus::dialogCodeOf(child.window);
  // A static that shows its '&' as it is has no mnemonic.
  if ((code & DLGC_STATIC) != 0 && (child.style & control::staticNoPrefix) != 0) return false;
  return DialogMnemonics::marks(textOf(child.window).c_str(), character);
}

// A label passes the focus on to the first usable control after it that is no label.
HWND afterLabel(const Children& children, size_t label) {
  for (size_t i = label + 1; i < children.size(); ++i) {
    if (usable(children[i]) && (DialogFocus::dialogCodeOf(children[i].window) & DLGC_STATIC) == 0) {
      return children[i].window;
    }
  }
  return nullptr;
}

void actOn(HWND dialog, const Children& children, size_t index) {
  HWND control = children[index].window;
  UINT code = DialogFocus::dialogCodeOf(control);
  if ((code & DLGC_STATIC) != 0) {
    if (HWND next = afterLabel(children, index)) SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
    return;
  }
  // A button is clicked as the mouse would; taking the focus is its own part of a click.
  if ((code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)) != 0) {
    SendMessageA(control, control::buttonClick, 0, 0);
    return;
  }
  SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

}  // namespace

bool DialogMnemonics::marks(const char* text, char character) {
  int wanted = std::tolower(static_cast<unsigned char>(character));
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '&') continue;
    ++p;
    if (*p == '\0') break;
    if (*p == '&') continue;  // "&&" shows one '&'
    return std::tolower(static_cast<unsigned char>(*p)) == wanted;
  }
  return false;
}

// The search starts after the focused control, so that repeated presses of a
// mnemonic that several controls share go round them.
bool DialogMnemonics::press(HWND dialog, HWND focus, char character) {
  Children children = DialogAccess::childrenOf(dialog);
  size_t count = children.size();
  size_t start = count;
  for (size_t i = 0; i < count; ++i) {
    if (children[i].window == focus) start = i;
  }
  for (size_t step = 1; step <= count; ++step) {
    size_t i = (start == count ? step - 1 : start + step) % count;
    if (!usable(children[i]) || !hasMnemonic(children[i], character)) continue;
    actOn(dialog, children, i);
    return true;
  }
  return false;
}

}  // namespace win32posix
