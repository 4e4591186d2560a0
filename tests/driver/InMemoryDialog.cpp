#include "tests/driver/InMemoryDialog.h"

namespace {

// The predefined classes, as the atoms a template may name them by.
constexpr WORD buttonAtom = 0x0080;
constexpr WORD editAtom = 0x0081;
constexpr WORD staticAtom = 0x0082;

// Where the item count sits: after the style and the extended style.
constexpr std::size_t itemCountWord = 4;

constexpr short itemHeight = 14;
constexpr short itemWidth = 120;

}  // namespace

// No WS_VISIBLE, as in Kelvane's own templates: the modal loop shows the
// dialog, so the driver has to wait for it to become visible.
InMemoryDialog::InMemoryDialog(const std::string& caption) {
  putDword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
  putDword(0);
  words.push_back(0);  // item count, filled in as items come
  const short box[] = {10, 10, 140, 200};
  for (short value : box) words.push_back(static_cast<WORD>(value));
  words.push_back(0);  // no menu
  words.push_back(0);  // the predefined dialog class
  putText(caption);
  words.push_back(8);  // point size
  putText("MS Shell Dlg");
}

void InMemoryDialog::button(int id, const std::string& text, DWORD style) { item(style, buttonAtom, id, text); }

void InMemoryDialog::edit(int id) { item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, editAtom, id, ""); }

void InMemoryDialog::label(int id, const std::string& text) { item(SS_LEFT, staticAtom, id, text); }

INT_PTR InMemoryDialog::run(DLGPROC procedure, LPARAM parameter) const {
  const void* bytes = words.data();
  return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), static_cast<LPCDLGTEMPLATEA>(bytes), nullptr, procedure,
                                 parameter);
}

void InMemoryDialog::item(DWORD style, WORD classAtom, int id, const std::string& text) {
  if (words.size() % 2 != 0) words.push_back(0);  // each item starts on a DWORD boundary
  putDword(WS_CHILD | WS_VISIBLE | style);
  putDword(0);
  const short box[] = {5, static_cast<short>(5 + itemCount * (itemHeight + 2)), itemWidth, itemHeight};
  for (short value : box) words.push_back(static_cast<WORD>(value));
  words.push_back(static_cast<WORD>(id));
  words.push_back(0xFFFF);  // the class follows as an atom
  words.push_back(classAtom);
  putText(text);
  words.push_back(0);  // no creation data
  words[itemCountWord] = ++itemCount;
}

void InMemoryDialog::putDword(DWORD value) {
  words.push_back(LOWORD(value));
  words.push_back(HIWORD(value));
}

// Templates hold UTF-16 text; the tests use ASCII only.
void InMemoryDialog::putText(const std::string& text) {
  for (char c : text) words.push_back(static_cast<WORD>(static_cast<unsigned char>(c)));
  words.push_back(0);
}
