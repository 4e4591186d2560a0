// Why a file was not copied, in terms of what the user can do about it. The
// system's own error often points elsewhere: a folder standing where the copy
// would go, a FIFO in the source and a read-only file in the destination all
// come back as "access denied", and a name too long for the file system
// natively as "file not found". The application's own codes carry bit 29,
// which no system error uses, as ERROR_TARGET_OUTSIDE_DESTINATION does.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32.h"

// The source is not a regular file (a FIFO, a socket, a device).
constexpr DWORD ERROR_SOURCE_NOT_A_FILE = 0x20000000 | 2;
// A folder is where the copy would go.
constexpr DWORD ERROR_FOLDER_IN_THE_WAY = 0x20000000 | 3;
// A read-only file is where the copy would go.
constexpr DWORD ERROR_READ_ONLY_TARGET = 0x20000000 | 4;
// One part of the target's name is longer than a file system takes.
constexpr DWORD ERROR_TARGET_NAME_TOO_LONG = 0x20000000 | 5;
// The name where the copy was being placed held another program's file, not
// the one the job wrote.
constexpr DWORD ERROR_COPY_NOT_OURS = 0x20000000 | 6;

// The longest name one folder entry can have: 255 UTF-16 units on NTFS and
// FAT, 255 bytes on the common POSIX file systems.
constexpr std::size_t longestEntryName = 255;

// Looks at the source and the target after copying `source` to `target`
// failed with `error` (what GetLastError said then), and returns the code
// that names the cause, or `error` itself when none of the above is it.
DWORD whyNotCopied(const std::string& source, const std::string& target, DWORD error);

// Whether the error is one of the job's own resources running out (open
// files, memory), which says nothing about the file it came with.
bool isJobResourceError(DWORD error);

// Whether one part of the path (between "\" or "/") is longer than
// longestEntryName in UTF-16 units or in bytes.
bool hasOverlongPart(const std::string& path);
