// DialogBoxParamA, DialogBoxIndirectParamA, CreateDialogParamA and
// CreateDialogIndirectParamA: a template from the resources or from memory,
// run modally or left to the caller (modeless).
#include "platform/posix/user32/dialogs/DialogCreation.h"
#include "platform/posix/user32/dialogs/ModalLoop.h"

namespace win32posix {
namespace {

// A template handed over in memory has no known size; Windows reads it as far as it says.
constexpr size_t unboundedTemplate = static_cast<size_t>(-1) / 2;

// The last step of all four entry points: it packs the caller's arguments into one request and
// returns what create gives, null when the dialog could not be built or did not survive
// WM_INITDIALOG.
HWND build(HINSTANCE instance, const DialogCreation::Template& t, HWND owner, DLGPROC procedure, LPARAM initParam,
           bool modal) {
  DialogCreation::Request request;
  request.instance = instance;
  // Reduced to a top-level window before creation, because create disables request.owner for a
  // modal dialog: a child passed as owner must disable its whole top-level window, not just
  // itself.
  request.owner = DialogCreation::ownerOf(owner);
  request.procedure = procedure;
  request.initParam = initParam;
  request.modal = modal;
  return DialogCreation::create(t, request);
}

INT_PTR runModal(HINSTANCE instance, const DialogCreation::Template& t, HWND owner, DLGPROC procedure,
                 LPARAM initParam) {
  HWND dialog = build(instance, t, owner, procedure, initParam, true);
  // The loop is entered only with a dialog that still exists. After a failed build create has
  // already enabled the owner again, so -1 can be returned with nothing to undo.
  return dialog != nullptr ? ModalLoop::run(dialog) : -1;
}

bool parseInMemory(LPCDLGTEMPLATEA dialogTemplate, DialogCreation::Template* parsed) {
  // The size passed is no real bound, so the caller's template must be complete in memory.
  if (templates::DialogTemplateFormat::decode(dialogTemplate, unboundedTemplate, parsed)) return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

}  // namespace
}  // namespace win32posix

using win32posix::DialogCreation;

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                               LPARAM initParam) {
  DialogCreation::Template parsed;
  // The last error is already set by loadTemplate here, while parseInMemory sets its own for the
  // indirect forms.
  if (!DialogCreation::loadTemplate(instance, templateName, &parsed)) return -1;
  return win32posix::runModal(instance, parsed, owner, dialogProc, initParam);
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                       DLGPROC dialogProc, LPARAM initParam) {
  DialogCreation::Template parsed;
  if (!win32posix::parseInMemory(dialogTemplate, &parsed)) return -1;
  return win32posix::runModal(instance, parsed, owner, dialogProc, initParam);
}

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                               LPARAM initParam) {
  DialogCreation::Template parsed;
  if (!DialogCreation::loadTemplate(instance, templateName, &parsed)) return nullptr;
  // With modal false the owner stays enabled and no loop runs, so the caller's own message loop
  // has to serve the dialog.
  return win32posix::build(instance, parsed, owner, dialogProc, initParam, false);
}

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                       DLGPROC dialogProc, LPARAM initParam) {
  DialogCreation::Template parsed;
  if (!win32posix::parseInMemory(dialogTemplate, &parsed)) return nullptr;
  return win32posix::build(instance, parsed, owner, dialogProc, initParam, false);
}
