#include "tests/driver/InMemoryDialog.h"

namespace {

using Format = templates::DialogTemplateFormat;

constexpr short itemHeight = 14;
constexpr short itemWidth = 120;

// Templates hold UTF-16 text; the tests use ASCII only.
std::u16string unitsOf(const std::string& text) {
  std::u16string units;
  for (char c : text) units.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return units;
}

}  // namespace

// No WS_VISIBLE, as in Kelvane's own templates: the modal loop shows the
// dialog, so the driver has to wait for it to become visible.
InMemoryDialog::InMemoryDialog(const std::string& caption) {
  contents.form = Format::Form::plain;
  contents.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  contents.x = 10;
  contents.y = 10;
  contents.cx = 140;
  contents.cy = 200;
  contents.caption = unitsOf(caption);
  contents.font.pointSize = 8;
  contents.font.face = unitsOf("MS Shell Dlg");
  bytes = Format::encode(contents);
}

void InMemoryDialog::button(int id, const std::string& text, DWORD style) {
  item(style, Format::buttonClass, id, text);
}

void InMemoryDialog::edit(int id) { item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, Format::editClass, id, ""); }

void InMemoryDialog::label(int id, const std::string& text) { item(SS_LEFT, Format::staticClass, id, text); }

INT_PTR InMemoryDialog::run(DLGPROC procedure, LPARAM parameter) const {
  const void* data = bytes.data();
  return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), static_cast<LPCDLGTEMPLATEA>(data), nullptr, procedure,
                                 parameter);
}

void InMemoryDialog::item(DWORD style, WORD classAtom, int id, const std::string& text) {
  Format::Item added;
  added.style = WS_CHILD | WS_VISIBLE | style;
  added.x = 5;
  added.y = static_cast<short>(5 + contents.items.size() * (itemHeight + 2));
  added.cx = itemWidth;
  added.cy = itemHeight;
  added.id = static_cast<WORD>(id);
  added.windowClass = Format::Name::ofOrdinal(classAtom);
  added.text = Format::Name::ofText(unitsOf(text));
  contents.items.push_back(std::move(added));
  bytes = Format::encode(contents);
}
