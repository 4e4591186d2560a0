// A dialog box built by the system from a template in the executable's
// resources: runModal shows it and returns its result, end closes it the way
// its mode requires, and OK, Cancel and the close box end it by default.
#pragma once

#include "framework/Window.h"

class Dialog : public Window {
 public:
  Dialog(int templateId, HWND owner);
  ~Dialog() override;

  // Shows the dialog modally on the calling (user-interface) thread.
  int runModal();
  // Records the result and closes the dialog; may be called from another thread
  // while the dialog runs modally.
  void end(int result);

  LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool onClose() override;
  bool onCommand(HWND control, UINT id, UINT code) override;
  bool onInitDialog() override;
  virtual void onOK();
  virtual void onCancel();

  // `modal` is WindowBase's, where dialogProcedure reads it.
  bool ownLoop = false;
  int result = 0;
  int templateId;
  HWND owner;
};
