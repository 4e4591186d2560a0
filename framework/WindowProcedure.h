// The window procedure of every window class the framework registers, and the
// procedure that subclassing installs.
#pragma once

#include "platform/win32.h"

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
