// Building a dialog from a parsed template, in Windows' order: the dialog
// window (hidden), WM_SETFONT to it when the template has a font, each
// control with its id, styles, text and rectangle (each told the font), then
// WM_INITDIALOG, the default focus when the dialog procedure returns TRUE, and
// the dialog shown if its template says WS_VISIBLE.
#pragma once

#include "platform/templates/DialogTemplateFormat.h"
#include "platform/win32.h"

namespace win32posix {

class DialogCreation {
 public:
  // Read as Windows reads one: the extended form or the plain one. Its
  // strings are ANSI (UTF-8) here.
  using Template = templates::DialogTemplateFormat::Dialog;

  struct Request {
    HINSTANCE instance = nullptr;
    HWND owner = nullptr;
    DLGPROC procedure = nullptr;
    LPARAM initParam = 0;
    bool modal = false;
  };

  // The dialog, or null when its window or a control could not be created
  // (unless DS_NOFAILCREATE) or when it was destroyed during initialisation.
  static HWND create(const Template& dialogTemplate, const Request& request);
  // The template of a resource, or false with the last error of FindResourceA.
  static bool loadTemplate(HINSTANCE instance, LPCSTR name, Template* dialogTemplate);
  // The owner a dialog really gets: the top-level window of the one given; the desktop counts as none.
  static HWND ownerOf(HWND given);
  // Where a DS_CENTER dialog of this size stands: centred on the screen.
  static POINT centredOnScreen(int width, int height);

 private:
  // Everything after the dialog's window exists; null when the dialog did not survive it.
  static HWND initialise(HWND dialog, const Template& dialogTemplate, const Request& request);
};

}  // namespace win32posix
