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

#include "platform/text/TemporaryName.h"

// The names that the platform's own CopyFileA gives a copy while it writes
// it, where it gives one: this prefix, then the process id and a number,
// both in lowercase hex, joined by "-". Where the file system keeps no
// extended attributes the platform cannot tell one that a stopped process
// left from a user's file, and leaves it. Empty where CopyFileA writes the
// target in place (Windows), which leaves no such name.
#ifdef _WIN32
constexpr const char* platformCopyTemporaryPrefix = "";
#else
constexpr const char* platformCopyTemporaryPrefix = ".~copy-";
#endif
// The whole form of those names, which the platform makes and a job
// recognises; the number counts a process's copies and may pass 2^32.
constexpr TemporaryNameForm platformCopyTemporaryForm = {platformCopyTemporaryPrefix, "", 16, false};

// How the platform's own tools write a path and end a line: what a user can
// paste into its shell and read in its text editor. Windows' are "\" and
// CR LF; POSIX's "/" and LF (a CR there shows as ^M in less, grep and diff).
//
// Whether CopyFileA by itself never shows a partial file under the target's
// name, whatever stops the process. Ours writes the copy apart (an unnamed
// file, or a temporary name where the file system has none) and names it
// only once it is complete; Windows' writes the target in place, so a kill
// mid-copy leaves the part written so far under the final name.
//
// Whether the parts of a path lose their trailing dots and spaces: Windows
// trims them (`a..` opens `a`, a part of only dots and spaces opens the
// folder or its parent) and reads a colon in a part as a drive or a stream
// of another file; POSIX keeps every byte and knows only "." and "..".
//
// Whether a name that an "A" call reports is the bytes the file system
// holds. Ours passes them through. Windows converts each name from UTF-16
// into the ANSI code page: a character that page lacks comes back as a
// best-fit look-alike ("I" for "İ") or as "?", and under UTF-8 an unpaired
// surrogate (or, under Wine, a Linux name whose bytes are no UTF-8) as
// U+FFFD, so the name may find another file, or none.
#ifdef _WIN32
constexpr char platformPathSeparator = '\\';
constexpr const char* platformLineEnd = "\r\n";
constexpr bool platformCopyFileIsWhole = false;
constexpr bool platformTrimsPathParts = true;
constexpr bool platformNamesAreStoredBytes = false;
#else
constexpr char platformPathSeparator = '/';
constexpr const char* platformLineEnd = "\n";
constexpr bool platformCopyFileIsWhole = true;
constexpr bool platformTrimsPathParts = false;
constexpr bool platformNamesAreStoredBytes = true;
#endif

// Characters of a line after which the program wraps a message box's items
// itself, their continuation lines under their first; 0 leaves every line to
// the box (the terminal's wraps an indented line under its indent). Windows'
// box wraps an item flush to its left edge, so the program lays the items out
// there, wide enough that an item of two shortened paths ("path as target")
// takes two lines and not three.
#ifdef _WIN32
constexpr unsigned platformBoxLineWidth = 112;
#else
constexpr unsigned platformBoxLineWidth = 0;
#endif
