// The dialog the driver's tests drive: a small form shaped like Kelvane's
// settings dialog (an edit, a check box, a button that asks a Yes/No question
// in a message box with the dialog's own caption, OK and Cancel), whose
// procedure records what reached it.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

class RecordingDialog {
 public:
  static const char* const caption;
  static const char* const question;  // the text of the Yes/No box
  static constexpr int editId = 1001;
  static constexpr int checkBoxId = 1002;
  static constexpr int askId = 1003;       // asks; Yes ends the dialog with askId
  static constexpr int disabledId = 1004;  // a push button that starts disabled
  static constexpr int labelId = 1005;
  static constexpr INT_PTR closedResult = 55;  // WM_CLOSE ends the dialog with this

  // Runs the dialog modally on the calling thread; returns its result.
  INT_PTR run();

  // Set before run(): Cancel and the close box are then recorded and
  // ignored, as Kelvane's progress dialog does while its job runs.
  bool staysOpen = false;

  // What happened.
  std::vector<int> clicks;  // ids of the BN_CLICKED commands, in order
  int closeMessages = 0;
  std::vector<int> answers;   // what the question's message boxes returned
  std::string textAtEnd;      // the edit's text when the dialog ended
  bool checkedAtEnd = false;  // the check box's state then

 private:
  static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void onCommand(HWND dialog, int id);
  void end(HWND dialog, INT_PTR result);
};
