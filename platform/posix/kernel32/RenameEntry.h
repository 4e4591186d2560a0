// Renaming a folder entry as Win32 moves and copies need it: without
// replacing whatever has the new name.
#pragma once

namespace win32posix {

// Gives the entry `from` in the open folder `fromFolder` the name `to` in
// `toFolder`, unless `to` exists: one renameat2(RENAME_NOREPLACE) where the
// file system has it. Where it has not, a file is linked to its new name and
// its old one unlinked, which fails as well when the target appeared
// meanwhile; a folder, which cannot be linked, is renamed, so that only the
// caller's own look at the target stands between it and a folder appearing
// there. 0 or the errno of the step that failed; `named` says whether `to`
// holds the entry, which it does once the link is made even when the old
// name could not go.
int renameWithoutReplacing(int fromFolder, const char* from, int toFolder, const char* to, bool isFolder,
                           bool& named);

}  // namespace win32posix
