/*
 * Keeps a dialog template in contents and its encoded form in bytes, encoded again after each
 * added item, so that run can show the dialog with whatever has been added so far, even nothing.
 */
#include "tests/driver/InMemoryDialog.h"

namespace {

using Format = templates::DialogTemplateFormat;

constexpr short itemHeight = 14;
constexpr short itemWidth = 120;

}  // namespace

// No WS_VISIBLE, as in Kelvane's own templates: the modal loop shows the
// dialog, so the driver has to wait for it to become visible.
InMemoryDialog::InMemoryDialog(const std::string& caption) {
  contents.form = Format::Form::plain;
  // DS_SETFONT announces the font set below; without it the dialog manager looks for none in the
  // template.
  contents.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  contents.x = 10;
  contents.y = 10;
  contents.cx = 140;
  contents.cy = 200;
  contents.caption = caption;
  contents.font.pointSize = 8;
  contents.font.face = "MS Shell Dlg";
  bytes = Format::encode(contents);
}

void InMemoryDialog::button(int id, const std::string& text, DWORD style) {
  item(style, Format::buttonClass, id, text);
}

void InMemoryDialog::edit(int id) { item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, Format::editClass, id, ""); }

void InMemoryDialog::label(int id, const std::string& text) { item(SS_LEFT, Format::staticClass, id, text); }

// Blocks until the procedure calls EndDialog and returns the value given there; parameter arrives
// as the lParam of WM_INITDIALOG.
INT_PTR InMemoryDialog::run(DLGPROC procedure, LPARAM parameter) const {
  const void* data = bytes.data();
  return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), static_cast<LPCDLGTEMPLATEA>(data), nullptr, procedure,
                                 parameter);
}

void InMemoryDialog::item(DWORD style, WORD classAtom, int id, const std::string& text) {
  // Items stack in the order added, 16 units apart: y is 5, then 21, then 37. The height stays
  // 200, so the twelfth, from 181 to 195, is the last to fit whole.
  auto y = static_cast<short>(5 + contents.items.size() * (itemHeight + 2));
  contents.items.push_back(Format::Item::of(Format::NameOrOrdinal::ofOrdinal(classAtom), text, static_cast<WORD>(id),
                                            WS_CHILD | WS_VISIBLE | style, 5, y, itemWidth, itemHeight));
  bytes = Format::encode(contents);
}
