#include "platform/posix/user32/dialogs/DialogCreation.h"

#include "platform/posix/user32/dialogs/DialogAccess.h"
#include "platform/posix/user32/dialogs/DialogFocus.h"
#include "platform/posix/user32/dialogs/DialogFonts.h"
#include "platform/posix/user32/dialogs/DialogUnits.h"
#include "platform/posix/user32/windows/WindowPlacement.h"

namespace win32posix {
namespace {

using Format = templates::DialogTemplateFormat;
using Template = DialogCreation::Template;

// A rectangle of the template in pixels: left, top, width, height.
struct PixelRect {
  int x, y, width, height;
};

PixelRect pixelsOf(short x, short y, short cx, short cy) {
  return PixelRect{DialogUnits::toPixelsX(x), DialogUnits::toPixelsY(y), DialogUnits::toPixelsX(cx),
                   DialogUnits::toPixelsY(cy)};
}

// The headless display draws no frame, so the window is its client area.
// DS_CENTER centres on the screen, as documented and as Wine does even with
// an owner; otherwise the position is in the owner's client area, or on the
// screen for DS_ABSALIGN and dialogs without an owner.
PixelRect placementOf(const Template& t, HWND owner) {
  PixelRect rect = pixelsOf(t.x, t.y, t.cx, t.cy);
  if ((t.style & WS_CHILD) != 0) return rect;
  if ((t.style & DS_CENTER) != 0) {
    POINT origin = DialogCreation::centredOnScreen(rect.width, rect.height);
    rect.x = origin.x;
    rect.y = origin.y;
  } else if (owner != nullptr && (t.style & DS_ABSALIGN) == 0) {
    POINT origin = WindowPlacement::clientOrigin(owner);
    rect.x += origin.x;
    rect.y += origin.y;
  }
  return rect;
}

std::string classNameOf(const Format::NameOrOrdinal& name) {
  if (name.empty()) return "#32770";
  if (name.isOrdinal) return "#" + std::to_string(name.ordinal);
  return name.text;
}

// A control's class given as an ordinal is the predefined class of that
// ordinal, or the atom's "#n" form for another.
std::string controlClassOf(const Format::NameOrOrdinal& name) {
  if (!name.isOrdinal) return name.text;
  std::string predefined = Format::className(name.ordinal);
  return predefined.empty() ? "#" + std::to_string(name.ordinal) : predefined;
}

HWND createWindow(const Template& t, const DialogCreation::Request& request) {
  PixelRect rect = placementOf(t, request.owner);
  std::string className = classNameOf(t.windowClass);
  DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE);
  return CreateWindowExA(t.exStyle, className.c_str(), t.caption.c_str(), style, rect.x, rect.y, rect.width,
                         rect.height, request.owner, nullptr, request.instance,
                         reinterpret_cast<LPVOID>(request.initParam));
}

void markAsDialog(HWND dialog, const DialogCreation::Request& request) {
  WindowAccess::with(dialog, [&](const WindowTable::Lock&, WindowRecord& record) {
    record.dialog.isDialog = true;
    record.dialog.modal = request.modal;
  });
}

HFONT fontOf(const Template& t) {
  FontDescription description;
  description.faceName = t.font.face;
  description.pointSize = t.font.pointSize;
  description.weight = t.font.weight;
  description.italic = t.font.italic != 0;
  description.charSet = t.font.charset;
  return DialogFonts::handleFor(description);
}

// A control id is a WORD in the plain template and a DWORD in the extended one;
// either way the low 16 bits are what GetDlgCtrlID compares, sign included.
HMENU idOf(const Template& t, DWORD id) {
  LONG_PTR value = t.extended() ? static_cast<LONG_PTR>(static_cast<int32_t>(id)) : static_cast<LONG_PTR>(id);
  return reinterpret_cast<HMENU>(value);
}

bool createControl(HWND dialog, const Template& t, const Format::Item& item,
                   const DialogCreation::Request& request, HFONT font) {
  PixelRect rect = pixelsOf(item.x, item.y, item.cx, item.cy);
  std::string className = controlClassOf(item.windowClass);
  std::string text = item.text.isOrdinal ? "" : item.text.text;
  HWND control = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, className.c_str(), text.c_str(),
                                 item.style | WS_CHILD, rect.x, rect.y, rect.width, rect.height, dialog,
                                 idOf(t, item.id), request.instance,
                                 const_cast<LPVOID>(static_cast<const void*>(item.creationData)));
  if (control == nullptr) return (t.style & DS_NOFAILCREATE) != 0;
  if (font != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The template's default push button is the dialog's default from the start.
  if ((DialogFocus::dialogCodeOf(control) & DLGC_DEFPUSHBUTTON) != 0) {
    int id = GetDlgCtrlID(control);
    DialogAccess::with(dialog, [&](DialogState& state) { state.defaultId = id; });
  }
  return true;
}

// Disabling the owner takes the focus from it; an owner that is a dialog
// remembers which control had it first, so that the focus goes back there
// when the owner is active again (after a message box, say).
void disableOwner(HWND dialog, HWND owner) {
  if (owner == nullptr) return;
  DialogAccess::with(dialog, [&](DialogState& state) { state.disabledOwner = owner; });
  DialogFocus::save(owner);
  EnableWindow(owner, FALSE);
}

}  // namespace

HWND DialogCreation::ownerOf(HWND given) {
  if (given == nullptr || given == GetDesktopWindow() || !IsWindow(given)) return nullptr;
  return GetAncestor(given, GA_ROOT);
}

POINT DialogCreation::centredOnScreen(int width, int height) {
  RECT screen;
  GetWindowRect(GetDesktopWindow(), &screen);
  return POINT{screen.left + (screen.right - screen.left - width) / 2, screen.top + (screen.bottom - screen.top - height) / 2};
}

bool DialogCreation::loadTemplate(HINSTANCE instance, LPCSTR name, Template* dialogTemplate) {
  HRSRC resource = FindResourceA(instance, name, RT_DIALOG);
  if (resource == nullptr) return false;
  const void* data = LockResource(LoadResource(instance, resource));
  if (data == nullptr || !Format::decode(data, SizeofResource(instance, resource), dialogTemplate)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return false;
  }
  return true;
}

HWND DialogCreation::create(const Template& t, const Request& request) {
  HWND dialog = createWindow(t, request);
  if (dialog == nullptr) return nullptr;
  markAsDialog(dialog, request);
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(request.procedure));
  if (request.modal) disableOwner(dialog, request.owner);
  HWND built = initialise(dialog, t, request);
  if (built == nullptr && request.modal && request.owner != nullptr) EnableWindow(request.owner, TRUE);
  return built;
}

HWND DialogCreation::initialise(HWND dialog, const Template& t, const Request& request) {
  HFONT font = t.hasFont() ? fontOf(t) : nullptr;
  if (font != nullptr) {
    DialogAccess::with(dialog, [&](DialogState& state) { state.font = font; });
    SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  for (const Format::Item& item : t.items) {
    if (!IsWindow(dialog)) return nullptr;
    if (!createControl(dialog, t, item, request, font)) {
      DestroyWindow(dialog);
      return nullptr;
    }
  }
  if (!IsWindow(dialog)) return nullptr;
  HWND focus = DialogFocus::nextTabItem(dialog, nullptr, false);
  LRESULT setsFocus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), request.initParam);
  if (!IsWindow(dialog)) return nullptr;
  if (setsFocus != 0 && focus != nullptr && IsWindow(focus)) DialogFocus::moveTo(dialog, focus);
  if ((t.style & WS_VISIBLE) != 0 && IsWindow(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : nullptr;
}

}  // namespace win32posix
