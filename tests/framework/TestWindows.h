// Real windows for the framework tests: a class routed through windowProcedure,
// a class with a procedure of its own that records what reaches it, and a
// stand-in for the dialog manager that hands every message to dialogProcedure.
#pragma once

#include <vector>

#include "platform/win32.h"

class WindowBase;

namespace testWindows {

// The message to which the foreign procedure answers foreignAnswer.
constexpr UINT foreignQuestion = WM_USER + 7;
constexpr LRESULT foreignAnswer = 77;

// Messages the foreign procedure got since the last clearForeignMessages.
const std::vector<UINT>& foreignMessages();
void clearForeignMessages();
WNDPROC foreignProcedure();

// A window of the framework class, bound to object at WM_NCCREATE (unbound when
// object is none); a child with that identifier when parent is given.
HWND createFrameworkWindow(WindowBase* object, HWND parent = nullptr, int id = 0);
// A window whose procedure is the foreign one.
HWND createForeignWindow(HWND parent = nullptr, int id = 0);
// A window whose procedure passes everything to dialogProcedure and does the
// default processing for what it declines, as the dialog manager does; binding
// it takes a WM_INITDIALOG carrying the object.
HWND createDialogHost();

}  // namespace testWindows
