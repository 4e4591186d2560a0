#include "platform/posix/shell32/BrowserTemplate.h"

#include "platform/templates/DialogTemplateFormat.h"

namespace win32posix {
namespace {

using Format = templates::DialogTemplateFormat;

const WORD buttonAtom = Format::buttonClass;
const WORD staticAtom = Format::staticClass;
const WORD listBoxAtom = Format::listBoxClass;

const DWORD childStyle = WS_CHILD | WS_VISIBLE;

// The template's texts here are ASCII, which is its own UTF-16.
std::u16string unitsOf(const char* ascii) {
  std::u16string units;
  for (const char* c = ascii; *c != '\0'; ++c) units.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
  return units;
}

}  // namespace

const char* const BrowserTemplate::caption = "Browse for Folder";

// Texts that come from the caller (title, path, status) are set once the
// dialog exists, with the caller's own bytes: the template holds UTF-16.
BrowserTemplate::BrowserTemplate() {
  const Item items[] = {
      {staticAtom, titleId, childStyle | SS_LEFT | SS_NOPREFIX, titlePlace, ""},
      {staticAtom, statusId, WS_CHILD | SS_LEFT | SS_NOPREFIX, statusPlace, ""},
      {staticAtom, pathId, childStyle | SS_LEFT | SS_NOPREFIX, pathPlace, ""},
      {listBoxAtom, folderListId,
       childStyle | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, listPlace, ""},
      {buttonAtom, IDOK, childStyle | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, okPlace, "OK"},
      {buttonAtom, IDCANCEL, childStyle | WS_TABSTOP | BS_PUSHBUTTON, cancelPlace, "Cancel"},
  };
  Format::Contents t;
  t.form = Format::Form::plain;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.cx = width;
  t.cy = height;
  t.caption = unitsOf(caption);
  t.font.pointSize = 8;
  t.font.face = unitsOf("MS Shell Dlg");
  for (const Item& control : items) {
    Format::Item item;
    item.style = control.style;
    item.x = control.place.x;
    item.y = control.place.y;
    item.cx = control.place.cx;
    item.cy = control.place.cy;
    item.id = static_cast<WORD>(control.id);
    item.windowClass = Format::Name::ofOrdinal(control.classAtom);
    item.text = Format::Name::ofText(unitsOf(control.text));
    t.items.push_back(std::move(item));
  }
  bytes = Format::encode(t);
}

}  // namespace win32posix
