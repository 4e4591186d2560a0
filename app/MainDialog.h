// The settings dialog: the user reviews and edits the job settings, and OK
// accepts them only once they make a job that can start.
#pragma once

#include <string>

#include "framework/Dialog.h"
#include "framework/DialogItem.h"

class MainDialog : public Dialog {
 public:
  explicit MainDialog(HWND owner);
  ~MainDialog() override;

  bool onInitDialog() override;
  bool onCommand(HWND control, UINT id, UINT code) override;

  // A message box for this dialog, captioned with the program's name; the
  // text is formatted printf-style and cut to 1023 characters.
  int infoBox(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The shell's folder browser, owned by this dialog; the chosen folder's
  // path, or the initial path when none was chosen.
  std::string browseForFolder(std::string title, std::string initialPath);

  // Source, destination, mask and separator.
  DialogItem edits[4];
  DialogItem deleteBox;

 private:
  // Copies the form into the settings, then checks them; ends the dialog
  // with IDOK only when every check passes.
  void acceptSettings();
  // Shows the first check that fails; true when all pass.
  bool checkSettings();
  // A "..." button: browses from the edit's text and writes the choice back.
  void browseInto(DialogItem& edit, const char* title);
};
