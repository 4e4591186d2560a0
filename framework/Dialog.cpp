/*
 * Runs a dialog template modally and closes the window by the route its mode needs. runModal
 * passes the object to dialogProcedure and blocks while the dialog is up; OK, Cancel and the close
 * box all lead to end, which supplies the result.
 */
#include "framework/Dialog.h"

#include "framework/EntryPoint.h"
#include "framework/DialogProcedure.h"

Dialog::Dialog(int templateResource, HWND ownerWindow) : templateId(templateResource), owner(ownerWindow) {}

Dialog::~Dialog() {
  if (handle != nullptr) {
    HWND window = handle;
    handle = nullptr;
    DestroyWindow(window);
  }
}

int Dialog::runModal() {
  modal = true;
  ownLoop = false;
  const bool ownerIsWindow = owner != nullptr && owner != GetDesktopWindow();
  bool disabledOwner = false;
  if (ownerIsWindow && IsWindowEnabled(owner) != 0) {
    EnableWindow(owner, FALSE);
    disabledOwner = true;
  }
  result = static_cast<int>(DialogBoxParamA(instanceHandle, MAKEINTRESOURCEA(templateId), owner, dialogProcedure,
                                            reinterpret_cast<LPARAM>(static_cast<WindowBase*>(this))));
  // Only an owner that was enabled beforehand is enabled again, so one that was already disabled
  // stays so.
  if (disabledOwner) EnableWindow(owner, TRUE);
  if (ownerIsWindow) SetActiveWindow(owner);
  handle = nullptr;
  return result;
}

void Dialog::end(int value) {
  result = value;
  if (modal) {
    EndDialog(handle, value);
  } else if (ownLoop) {
    // The window and its handle stay; WM_NULL only wakes a loop waiting for messages.
    PostMessageA(handle, WM_NULL, 0, 0);
  } else {
    HWND window = handle;
    handle = nullptr;
    DestroyWindow(window);
  }
}

// Unhandled messages go back to the dialog manager for its default processing.
LRESULT Dialog::defaultProcedure(UINT, WPARAM, LPARAM) { return 0; }

bool Dialog::onClose() {
  end(0);
  return true;
}

bool Dialog::onCommand(HWND, UINT id, UINT) {
  if (id == IDOK) {
    onOK();
  } else if (id == IDCANCEL) {
    onCancel();
  }
  return true;
}

bool Dialog::onInitDialog() { return true; }

void Dialog::onOK() { end(IDOK); }

// Cancel yields 0 like the close box, not IDCANCEL, while OK yields IDOK, which is 1.
void Dialog::onCancel() { end(0); }
