// The folder picker behind the settings dialog's "..." buttons: the shell's
// folder browser, rooted at the drives folder, opened with the edit's folder
// selected, or the nearest existing parent of a folder not made yet.
// MainDialog::browseForFolder is its entry; this is what it shares.
#pragma once

#include <string>

#include "platform/win32.h"

// The folder the browser selects when it opens; every browse overwrites it.
// The shell's callback can reach it only through such a static. The program
// defines it first of its static objects (program/Kelvane.cpp), so that it is
// built before and released after everything else that could use it.
extern std::string browseStartPath;

// The folder a path names if it exists, else the nearest of its parents
// that does, as a full path; the path as given when none does.
std::string nearestExistingFolder(const std::string& path);

// The browser's callback: once the browser is up, selects browseStartPath,
// or its nearest existing parent when it names no folder yet.
int CALLBACK selectInitialFolder(HWND browser, UINT message, LPARAM lParam, LPARAM data);
