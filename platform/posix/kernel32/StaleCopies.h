// The temporaries of CopyFileA. A copy that replaces a file is linked to a
// temporary name for a moment before it is renamed over the old one, and
// where the file system has no unnamed files it is written under one; a
// process killed then leaves the temporary behind. Each carries the id of the
// process that made it, so that a later one can tell a leftover from a copy
// still in progress.
#pragma once

#include <string>

namespace win32posix {

// ".~copy-<process id>-<number>", in hex; never the same twice in a process.
std::string copyTemporaryName();

// The first time this process copies into a folder: removes the temporaries
// there whose process no longer runs, and those of earlier versions, which
// carried no process id (no copy of this version makes one).
void removeStaleCopies(int folder, const std::string& folderName);

}  // namespace win32posix
