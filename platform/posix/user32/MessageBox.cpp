// MessageBoxA: a real modal dialog of class "#32770", built in memory like
// the system's own: an icon static (id 1088), the buttons (ids IDOK, IDYES,
// IDNO, ...) and the text static (id 0xFFFF), in Wine's order and with Wine's
// ids, so that a program finds and presses them the same way on either build.
// The icon is not drawn; the icon static keeps it (STM_SETICON).
#include <algorithm>
#include <string>
#include <vector>

#include "platform/posix/user32/ControlMessages.h"
#include "platform/posix/user32/DialogTemplateWriter.h"

namespace win32posix {
namespace {

constexpr WORD iconId = 1088;
constexpr WORD textId = 0xFFFF;
constexpr WORD buttonClass = 0x0080;
constexpr WORD staticClass = 0x0082;
// Layout, in dialog units (a character is 4 x 8 of them).
constexpr short margin = 7;
constexpr short iconSize = 21;
constexpr short buttonWidth = 50;
constexpr short buttonHeight = 14;
constexpr short buttonGap = 4;
constexpr short characterWidth = 4;
constexpr short lineHeight = 8;

struct Button {
  int id;
  const char* text;
};

std::vector<Button> buttonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
      return {{IDOK, "OK"}};
  }
}

LPCSTR iconNameOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return IDI_HAND;
    case MB_ICONQUESTION:
      return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
      return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
      return IDI_ASTERISK;
    default:
      return nullptr;
  }
}

// What the box's dialog procedure needs, kept at DWLP_USER while it runs.
struct MessageBoxState {
  std::vector<Button> buttons;
  size_t defaultButton = 0;
  HICON icon = nullptr;
};

MessageBoxState* stateOf(HWND box) { return reinterpret_cast<MessageBoxState*>(GetWindowLongPtrA(box, DWLP_USER)); }

bool hasButton(const MessageBoxState& state, int id) {
  return std::any_of(state.buttons.begin(), state.buttons.end(), [&](const Button& b) { return b.id == id; });
}

// Escape and the close box mean Cancel; a box without a Cancel button ignores
// them, except that a lone OK button takes them as OK, as documented.
INT_PTR CALLBACK messageBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* state = reinterpret_cast<MessageBoxState*>(lParam);
    SetWindowLongPtrA(box, DWLP_USER, lParam);
    if (state->icon != nullptr) SendDlgItemMessageA(box, iconId, control::staticSetIcon, reinterpret_cast<WPARAM>(state->icon), 0);
    int defaultId = state->buttons[state->defaultButton].id;
    SendMessageA(box, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
    SendMessageA(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(box, defaultId)), TRUE);
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  MessageBoxState* state = stateOf(box);
  int id = LOWORD(wParam);
  if (state == nullptr) return TRUE;
  if (hasButton(*state, id)) {
    EndDialog(box, id);
  } else if (id == IDCANCEL && state->buttons.size() == 1 && state->buttons[0].id == IDOK) {
    EndDialog(box, IDOK);
  }
  return TRUE;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else if (c != '\r') {
      lines.back() += c;
    }
  }
  return lines;
}

// Icon at the left, the text beside it, the buttons centred in a row below.
DialogTemplateWriter layout(const std::string& text, const std::string& caption, UINT type,
                            const MessageBoxState& state) {
  std::vector<std::string> lines = linesOf(text);
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  short textLeft = state.icon != nullptr ? static_cast<short>(margin + iconSize + margin) : margin;
  auto textWidth = static_cast<short>(std::min<size_t>(longest * characterWidth, 600));
  auto textHeight = static_cast<short>(std::min<size_t>(lines.size() * lineHeight, 400));
  short rowTop = static_cast<short>(margin + std::max<short>(textHeight, state.icon != nullptr ? iconSize : 0) + margin);
  auto count = static_cast<short>(state.buttons.size());
  auto rowWidth = static_cast<short>(count * buttonWidth + (count - 1) * buttonGap);
  short width = std::max<short>(static_cast<short>(textLeft + textWidth + margin), static_cast<short>(rowWidth + 2 * margin));
  short height = static_cast<short>(rowTop + buttonHeight + margin);
  DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT |
                  ((type & (MB_TOPMOST | MB_SYSTEMMODAL)) != 0 ? static_cast<DWORD>(WS_EX_TOPMOST) : 0u);
  DialogTemplateWriter writer(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                  DS_NOIDLEMSG | DS_3DLOOK | DS_CENTER,
                              exStyle, {0, 0, width, height}, caption, 8, "MS Shell Dlg");
  DWORD iconVisible = state.icon != nullptr ? static_cast<DWORD>(WS_VISIBLE) : 0u;
  writer.addItem(WS_CHILD | iconVisible | control::staticIcon, {margin, margin, iconSize, iconSize}, iconId,
                 staticClass, "");
  auto left = static_cast<short>((width - rowWidth) / 2);
  for (size_t i = 0; i < state.buttons.size(); ++i) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? static_cast<DWORD>(WS_GROUP) : 0u) |
                  (i == state.defaultButton ? control::defaultPushButton : control::pushButton);
    auto x = static_cast<short>(left + static_cast<short>(i) * (buttonWidth + buttonGap));
    writer.addItem(style, {x, rowTop, buttonWidth, buttonHeight}, static_cast<WORD>(state.buttons[i].id), buttonClass,
                   state.buttons[i].text);
  }
  writer.addItem(WS_CHILD | WS_VISIBLE | WS_GROUP | control::staticNoPrefix, {textLeft, margin, textWidth, textHeight},
                 textId, staticClass, text);
  return writer;
}

}  // namespace
}  // namespace win32posix

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  using namespace win32posix;
  MessageBoxState state;
  state.buttons = buttonsOf(type);
  state.defaultButton = std::min<size_t>((type & MB_DEFMASK) >> 8, state.buttons.size() - 1);
  if (LPCSTR iconName = iconNameOf(type)) state.icon = LoadIconA(nullptr, iconName);
  DialogTemplateWriter writer =
      layout(text != nullptr ? text : "", caption != nullptr ? caption : "Error", type, state);
  INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), writer.data(), owner, messageBoxProcedure,
                                           reinterpret_cast<LPARAM>(&state));
  return result > 0 ? static_cast<int>(result) : 0;
}
