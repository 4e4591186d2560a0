// The folder picker behind the settings dialog's "..." buttons: the shell's
// folder browser, rooted at the drives folder, opened with the edit's folder
// selected. MainDialog::browseForFolder is its entry; this is what it shares.
#pragma once

#include <string>

#include "platform/win32.h"

// The folder the browser selects when it opens; every browse overwrites it.
// The shell's callback can reach it only through such a static. The program
// defines it first of its static objects (program/Kelvane.cpp), so that it is
// built before and released after everything else that could use it.
extern std::string browseStartPath;

// The browser's callback: once the browser is up, selects browseStartPath.
int CALLBACK selectInitialFolder(HWND browser, UINT message, LPARAM lParam, LPARAM data);
