// The STATIC class: a label. Only with SS_NOTIFY does it take part in mouse
// input: it reports clicks, double clicks and being enabled or disabled, and
// otherwise lets the mouse through to what lies beneath (HTTRANSPARENT).
#include "platform/posix/user32/controls/ControlNotification.h"
#include "platform/posix/user32/controls/ControlState.h"
#include "platform/posix/user32/controls/StandardControls.h"

namespace win32posix {
namespace {

bool notifies(HWND window) { return (static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & SS_NOTIFY) != 0; }

void notifyIfAsked(HWND window, WORD code) {
  if (notifies(window)) ControlNotification::send(window, code);
}

void focusChanged(HWND window, bool focused) {
  ControlState::access<StaticState>(window, 0, [focused](StaticState& state, WindowRecord&) {
    state.focused = focused;
    return 0;
  });
}

}  // namespace

LRESULT CALLBACK StandardControls::staticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      ControlState::attach(window, std::make_unique<StaticState>());
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_NCDESTROY:
      ControlState::detach(window);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      return notifies(window) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      notifyIfAsked(window, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      notifyIfAsked(window, STN_DBLCLK);
      return 0;
    case WM_ENABLE:
      notifyIfAsked(window, wParam ? STN_ENABLE : STN_DISABLE);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focusChanged(window, message == WM_SETFOCUS);
      return 0;
    case STM_SETICON:
    case STM_GETICON:
      return ControlState::access<StaticState>(window, 0, [message, wParam](StaticState& state, WindowRecord&) {
        HICON previous = state.icon;
        if (message == STM_SETICON) state.icon = reinterpret_cast<HICON>(wParam);
        return reinterpret_cast<LRESULT>(previous);
      });
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace win32posix
