// A dialog procedure that notes what the dialog manager sends it, for tests
// that run a dialog and look at what happened. WM_INITDIALOG posts WM_APP, so
// `afterInit` runs from the modal loop once the dialog is set up; `atInit`
// runs inside WM_INITDIALOG; `later` on WM_APP + 1. WM_COMMAND is noted as "WM_COMMAND <id> <code>";
// IDOK and IDCANCEL end the dialog with their id unless `endOnCommand` is false.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"

struct RecordedDialog {
  std::vector<std::string> events;
  std::function<void(HWND)> atInit;
  std::function<void(HWND)> afterInit;
  // Runs on WM_APP + 1, which a test posts behind the messages it wants handled first.
  std::function<void(HWND)> later;
  INT_PTR initResult = TRUE;
  bool endOnCommand = true;
  HWND dialog = nullptr;
  int initFocusId = 0;  // the id of the control in wParam of WM_INITDIALOG
  LPARAM initParam = 0;
  bool destroyed = false;  // WM_NCDESTROY reached the dialog procedure

  // Runs `dialogTemplate` modally with this recorder; returns DialogBoxIndirectParamA's result.
  INT_PTR runModal(LPCDLGTEMPLATEA dialogTemplate, HWND owner = nullptr, LPARAM initParam = 0);
  INT_PTR runResource(int id, HWND owner = nullptr);
  HWND createModeless(LPCDLGTEMPLATEA dialogTemplate, HWND owner = nullptr);

  static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};
