/*
 * Describes the dialog as a list of controls and encodes it once, in the constructor, into the
 * bytes that get() points into. The object must therefore stay alive while the dialog is created
 * from it, as it does in FolderBrowser::run.
 */
#include "platform/posix/shell32/BrowserTemplate.h"

#include "platform/templates/DialogTemplateFormat.h"

namespace win32posix {
namespace {

using Format = templates::DialogTemplateFormat;

const WORD buttonAtom = Format::buttonClass;
const WORD staticAtom = Format::staticClass;
const WORD listBoxAtom = Format::listBoxClass;

const DWORD childStyle = WS_CHILD | WS_VISIBLE;

}  // namespace

const char* const BrowserTemplate::caption = "Browse for Folder";

// Texts that come from the caller (title, path, status) are set once the
// dialog exists, with the caller's own bytes: the template holds UTF-16.
BrowserTemplate::BrowserTemplate() {
  Format::Dialog t;
  t.form = Format::Form::plain;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.cx = width;
  t.cy = height;
  t.caption = caption;
  t.font.pointSize = 8;
  t.font.face = "MS Shell Dlg";
  auto add = [&t](WORD classAtom, int id, DWORD style, Place place, const char* text) {
    t.items.push_back(Format::Item::of(Format::NameOrOrdinal::ofOrdinal(classAtom), text, static_cast<WORD>(id),
                                       style, place.x, place.y, place.cx, place.cy));
  };
  add(staticAtom, titleId, childStyle | SS_LEFT | SS_NOPREFIX, titlePlace, "");
  // Without WS_VISIBLE the status line starts hidden; FolderBrowser::initialise shows it when the
  // caller asked for status text.
  add(staticAtom, statusId, WS_CHILD | SS_LEFT | SS_NOPREFIX, statusPlace, "");
  add(staticAtom, pathId, childStyle | SS_LEFT | SS_NOPREFIX, pathPlace, "");
  // LBS_NOTIFY makes the list send the LBN_SELCHANGE and LBN_DBLCLK that FolderBrowser::command
  // acts on. LBS_SORT must stay out, because FolderBrowser maps a row's index straight to its
  // entry in subFolders.
  add(listBoxAtom, folderListId,
      childStyle | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, listPlace, "");
  add(buttonAtom, IDOK, childStyle | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, okPlace, "OK");
  add(buttonAtom, IDCANCEL, childStyle | WS_TABSTOP | BS_PUSHBUTTON, cancelPlace, "Cancel");
  bytes = Format::encode(t);
}

}  // namespace win32posix
