// MessageBoxA: a real modal dialog of class "#32770", built in memory like
// the system's own: an icon static (id 1088), the buttons (ids IDOK, IDYES,
// IDNO, ...) and the text static (id 0xFFFF), in Wine's order and with Wine's
// ids, so that a program finds and presses them the same way on either build.
// The icon is not drawn; the icon static keeps it (STM_SETICON). The text
// is broken into lines that fit the screen, and again whenever the screen
// changes size. A text of more lines than the screen holds leaves the box
// as high as the screen, its buttons on it: the static keeps the whole text
// and shows its first lines, and a display may scroll the rest into view.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/Utf8.h"
#include "platform/text/DisplayWidth.h"
#include "platform/text/WordWrap.h"
#include "platform/posix/user32/controls/ControlMessages.h"
#include "platform/posix/user32/dialogs/DialogTemplateWriter.h"
#include "platform/posix/user32/dialogs/DialogUnits.h"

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
constexpr short maximumTextWidth = 600;
constexpr short maximumTextHeight = 400;
// However narrow the screen, a line holds a few words; however low, the box shows a line.
constexpr int shortestLine = 12;
constexpr int fewestLines = 1;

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
  std::string text;
  std::vector<Button> buttons;
  size_t defaultButton = 0;
  HICON icon = nullptr;
};

MessageBoxState* stateOf(HWND box) { return reinterpret_cast<MessageBoxState*>(GetWindowLongPtrA(box, DWLP_USER)); }

bool hasButton(const MessageBoxState& state, int id) {
  return std::any_of(state.buttons.begin(), state.buttons.end(), [&](const Button& b) { return b.id == id; });
}

// Where the box's parts go, in dialog units: icon at the left, the text
// beside it, the buttons centred in a row below.
struct BoxLayout {
  using Rect = DialogTemplateWriter::Rect;
  Rect box{0, 0, 0, 0};
  Rect icon{margin, margin, iconSize, iconSize};
  Rect text{0, 0, 0, 0};
  std::vector<Rect> buttons;
};

// The characters a line of text may hold: the box, with room for a frame a
// character wide on either side, stays within the screen's width. The text
// static breaks its lines by the same rule (WordWrap), so the box is as high
// as the lines the static holds, as far as the screen's height allows.
int lineLimit(short textLeft) {
  RECT screen;
  GetWindowRect(GetDesktopWindow(), &screen);
  int screenUnits = (screen.right - screen.left) * characterWidth / DialogUnits::baseX;
  int units = std::min<int>(screenUnits - 2 * characterWidth - textLeft - margin, maximumTextWidth);
  return std::max(units / characterWidth, shortestLine);
}

// The lines the text static may take: the box, with room for a frame a
// character high above and below, stays within the screen's height.
int rowLimit() {
  RECT screen;
  GetWindowRect(GetDesktopWindow(), &screen);
  int screenUnits = (screen.bottom - screen.top) * lineHeight / DialogUnits::baseY;
  int units = std::min<int>(screenUnits - 2 * lineHeight - 3 * margin - buttonHeight, maximumTextHeight);
  return std::max(units / lineHeight, fewestLines);
}

BoxLayout layoutOf(const MessageBoxState& state) {
  BoxLayout layout;
  short textLeft = state.icon != nullptr ? static_cast<short>(margin + iconSize + margin) : margin;
  std::vector<std::u32string> lines = WordWrap::lines(Utf8::decode(state.text), lineLimit(textLeft));
  size_t longest = 0;
  for (const std::u32string& line : lines) longest = std::max(longest, static_cast<size_t>(DisplayWidth::of(line)));
  auto textWidth = static_cast<short>(std::min<size_t>(longest * characterWidth, maximumTextWidth));
  auto textHeight = static_cast<short>(std::min<size_t>(lines.size(), static_cast<size_t>(rowLimit())) * lineHeight);
  layout.text = {textLeft, margin, textWidth, textHeight};
  short rowTop = static_cast<short>(margin + std::max<short>(textHeight, state.icon != nullptr ? iconSize : 0) + margin);
  auto count = static_cast<short>(state.buttons.size());
  auto rowWidth = static_cast<short>(count * buttonWidth + (count - 1) * buttonGap);
  short width = std::max<short>(static_cast<short>(textLeft + textWidth + margin), static_cast<short>(rowWidth + 2 * margin));
  layout.box = {0, 0, width, static_cast<short>(rowTop + buttonHeight + margin)};
  auto left = static_cast<short>((width - rowWidth) / 2);
  for (short i = 0; i < count; ++i) {
    layout.buttons.push_back({static_cast<short>(left + i * (buttonWidth + buttonGap)), rowTop, buttonWidth, buttonHeight});
  }
  return layout;
}

void place(HWND window, const DialogTemplateWriter::Rect& rect) {
  SetWindowPos(window, nullptr, DialogUnits::toPixelsX(rect.x), DialogUnits::toPixelsY(rect.y),
               DialogUnits::toPixelsX(rect.cx), DialogUnits::toPixelsY(rect.cy), SWP_NOZORDER | SWP_NOACTIVATE);
}

// The screen has changed size: the text is broken into lines for the new
// width and the box takes the size that holds them; DefDlgProcA then centres it.
void fitToScreen(HWND box, const MessageBoxState& state) {
  BoxLayout layout = layoutOf(state);
  place(GetDlgItem(box, textId), layout.text);
  for (size_t i = 0; i < state.buttons.size(); ++i) place(GetDlgItem(box, state.buttons[i].id), layout.buttons[i]);
  SetWindowPos(box, nullptr, 0, 0, DialogUnits::toPixelsX(layout.box.cx), DialogUnits::toPixelsY(layout.box.cy),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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
  MessageBoxState* state = stateOf(box);
  if (state == nullptr) return message == WM_COMMAND;
  if (message == WM_DISPLAYCHANGE) {
    fitToScreen(box, *state);
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  int id = LOWORD(wParam);
  if (hasButton(*state, id)) {
    EndDialog(box, id);
  } else if (id == IDCANCEL && state->buttons.size() == 1 && state->buttons[0].id == IDOK) {
    EndDialog(box, IDOK);
  }
  return TRUE;
}

DialogTemplateWriter templateOf(const std::string& caption, UINT type, const MessageBoxState& state) {
  BoxLayout layout = layoutOf(state);
  DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT |
                  ((type & (MB_TOPMOST | MB_SYSTEMMODAL)) != 0 ? static_cast<DWORD>(WS_EX_TOPMOST) : 0u);
  DialogTemplateWriter writer(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                  DS_NOIDLEMSG | DS_3DLOOK | DS_CENTER,
                              exStyle, layout.box, caption, 8, "MS Shell Dlg");
  DWORD iconVisible = state.icon != nullptr ? static_cast<DWORD>(WS_VISIBLE) : 0u;
  writer.addItem(WS_CHILD | iconVisible | control::staticIcon, layout.icon, iconId, staticClass, "");
  for (size_t i = 0; i < state.buttons.size(); ++i) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? static_cast<DWORD>(WS_GROUP) : 0u) |
                  (i == state.defaultButton ? control::defaultPushButton : control::pushButton);
    writer.addItem(style, layout.buttons[i], static_cast<WORD>(state.buttons[i].id), buttonClass,
                   state.buttons[i].text);
  }
  writer.addItem(WS_CHILD | WS_VISIBLE | WS_GROUP | control::staticNoPrefix, layout.text, textId, staticClass,
                 state.text);
  return writer;
}

}  // namespace
}  // namespace win32posix

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  using namespace win32posix;
  MessageBoxState state;
  state.text = text != nullptr ? text : "";
  state.buttons = buttonsOf(type);
  state.defaultButton = std::min<size_t>((type & MB_DEFMASK) >> 8, state.buttons.size() - 1);
  if (LPCSTR iconName = iconNameOf(type)) state.icon = LoadIconA(nullptr, iconName);
  DialogTemplateWriter writer = templateOf(caption != nullptr ? caption : "Error", type, state);
  INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), writer.data(), owner, messageBoxProcedure,
                                           reinterpret_cast<LPARAM>(&state));
  return result > 0 ? static_cast<int>(result) : 0;
}
