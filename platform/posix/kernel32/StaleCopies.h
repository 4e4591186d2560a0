// The temporaries of CopyFileA. A copy that replaces a file is linked to a
// temporary name for a moment before it is renamed over the old one, and
// where the file system has no unnamed files it is written under one; a
// process killed then leaves the temporary behind.
//
// A name alone cannot tell such a leftover from a user's file that looks
// alike, so each temporary also carries a mark: an extended attribute that
// holds its own name, set before it gets that name where it can be (on the
// unnamed file), right after where it cannot (the named fallback), and taken
// off once the copy is under its final name. The clean-up removes only a file
// with the exact name of a temporary, whose process no longer runs, and which
// carries the mark with that very name. Where the file system keeps no user
// attributes (FAT, exFAT, NFS before 4.2, tmpfs before Linux 6.6), a
// temporary carries no mark, and one that a killed process left stays (the
// name's form is platformCopyTemporaryPrefix's, so that a caller can tell the
// user of it; GetVolumeInformationByHandleW says where marks are kept).
#pragma once

#include <string>

namespace win32posix {

// ".~copy-<process id>-<number>", both in lowercase hex without leading
// zeros; never the same twice in a process.
std::string copyTemporaryName();

// Marks the open file as the temporary `name` (a name of copyTemporaryName).
// False where the file system refuses the mark; the copy goes on unmarked.
bool markCopyTemporary(int file, const std::string& name);

// Takes the mark off a copy that is under its final name. A read-only copy
// keeps it where the process may not change a read-only file's attributes
// (anyone but root); the mark then names a temporary that the copy is not,
// and no clean-up takes the copy for one.
void unmarkCopyTemporary(int file);

// The first time this process copies into a folder: removes the marked
// temporaries there whose process no longer runs. This process's own never
// count as left over.
void removeStaleCopies(int folder, const std::string& folderName);

}  // namespace win32posix
