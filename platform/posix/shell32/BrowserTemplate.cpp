#include "platform/posix/shell32/BrowserTemplate.h"

namespace win32posix {
namespace {

// The predefined classes, by the atoms the template format gives them.
const WORD buttonAtom = 0x0080;
const WORD staticAtom = 0x0082;
const WORD listBoxAtom = 0x0083;

const DWORD childStyle = WS_CHILD | WS_VISIBLE;

}  // namespace

const char* const BrowserTemplate::caption = "Browse for Folder";

// Texts that come from the caller (title, path, status) are set once the
// dialog exists, with the caller's own bytes: the template holds UTF-16.
BrowserTemplate::BrowserTemplate() {
  const Item items[] = {
      {staticAtom, titleId, childStyle | SS_LEFT | SS_NOPREFIX, 7, 6, 206, 18, ""},
      {staticAtom, statusId, WS_CHILD | SS_LEFT | SS_NOPREFIX, 7, 25, 206, 10, ""},
      {staticAtom, pathId, childStyle | SS_LEFT | SS_NOPREFIX, 7, 36, 206, 10, ""},
      {listBoxAtom, folderListId,
       childStyle | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 7, 48, 206, 120,
       ""},
      {buttonAtom, IDOK, childStyle | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 107, 176, 50, 14, "OK"},
      {buttonAtom, IDCANCEL, childStyle | WS_TABSTOP | BS_PUSHBUTTON, 163, 176, 50, 14, "Cancel"},
  };
  header(static_cast<WORD>(sizeof items / sizeof items[0]), 220, 197);
  for (const Item& control : items) item(control);
}

void BrowserTemplate::header(WORD count, short cx, short cy) {
  dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
  dword(0);
  words.push_back(count);
  words.push_back(0);  // x
  words.push_back(0);  // y
  words.push_back(static_cast<WORD>(cx));
  words.push_back(static_cast<WORD>(cy));
  words.push_back(0);  // no menu
  words.push_back(0);  // the dialog class
  text(caption);
  words.push_back(8);  // point size
  text("MS Shell Dlg");
}

void BrowserTemplate::item(const Item& control) {
  alignToDword();
  dword(control.style);
  dword(0);
  words.push_back(static_cast<WORD>(control.x));
  words.push_back(static_cast<WORD>(control.y));
  words.push_back(static_cast<WORD>(control.cx));
  words.push_back(static_cast<WORD>(control.cy));
  words.push_back(static_cast<WORD>(control.id));
  words.push_back(0xFFFF);
  words.push_back(control.classAtom);
  text(control.text);
  words.push_back(0);  // no creation data
}

void BrowserTemplate::text(const char* ascii) {
  for (const char* c = ascii; *c != '\0'; ++c) words.push_back(static_cast<WORD>(static_cast<unsigned char>(*c)));
  words.push_back(0);
}

// Little-endian, low word first, as the template's DWORD fields are stored.
void BrowserTemplate::dword(DWORD value) {
  words.push_back(static_cast<WORD>(value & 0xFFFF));
  words.push_back(static_cast<WORD>(value >> 16));
}

// The vector's storage is aligned for any type, so an even index is a DWORD boundary.
void BrowserTemplate::alignToDword() {
  if (words.size() % 2 != 0) words.push_back(0);
}

}  // namespace win32posix
