// The dialog procedure of every framework dialog; the dialog object travels as
// the initialisation value of WM_INITDIALOG.
#pragma once

#include "platform/win32.h"

INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
