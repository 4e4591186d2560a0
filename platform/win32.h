// The one header through which the framework and the tool reach Win32.
// On Windows it is the system's own; elsewhere it is our POSIX implementation
// of the subset that Kelvane uses.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#else
#include "posix/include/win32/base.h"
#include "posix/include/win32/errors.h"
#include "posix/include/win32/kernel32.h"
#include "posix/include/win32/user32.h"
#include "posix/include/win32/controls.h"
#include "posix/include/win32/comctl32.h"
#include "posix/include/win32/shell32.h"
#include "posix/include/win32/entry.h"
#endif

// How the platform's own tools write a path and end a line: what a user can
// paste into its shell and read in its text editor. Windows' are "\" and
// CR LF; POSIX's "/" and LF (a CR there shows as ^M in less, grep and diff).
#ifdef _WIN32
constexpr char platformPathSeparator = '\\';
constexpr const char* platformLineEnd = "\r\n";
#else
constexpr char platformPathSeparator = '/';
constexpr const char* platformLineEnd = "\n";
#endif

// Characters of a line after which the program wraps a message box's items
// itself, their continuation lines under their first; 0 leaves every line to
// the box (the terminal's wraps an indented line under its indent).
constexpr unsigned platformBoxLineWidth = 0;
