// Deleting a source file only if it is still the file whose bytes were
// copied: the check and the deletion go through one handle, so that a file
// another program puts under the same name after the check is not the one
// that goes.
//
// A link to a file, opened as itself, goes alone while it still leads to the
// file that was copied; what it points to stays. Where the system shows such
// a link as the file it points to (Wine shows a POSIX symbolic link so), the
// handle's file is found under another name than the source's, and nothing
// is deleted: deleting through that handle would delete the target.
#pragma once

#include <string>

#include "app/FileStamp.h"
#include "platform/win32.h"

enum class CheckedDelete {
  deleted,  // the file (or the link) is gone
  changed,  // not the file that was copied any more, or gone already, or a
            // link that would be followed to its target: kept, error is 0
  failed,   // it is the file, but it could not be deleted: error says why
};

// `before` is the stamp read (links followed) before the copy was made. The
// last component of `source` is compared with the name the file system
// reports for the open file, so it is spelled as a search returned it.
// A read-only file loses its attribute for the deletion, and gets it back
// when the deletion fails all the same.
//
// With `within`, the final name of a folder (finalFolderPath), `source` is
// relative to it and must be the entry reached through real folders from
// there: one name of that folder read once serves a whole job, and a file
// reached through a link to a folder (which Wine shows as a folder) is kept.
CheckedDelete deleteIfUnchanged(const std::string& source, const FileStamp& before, DWORD& error,
                                const std::string& within = std::string());
// The folder's final name as the file system spells it, without the volume.
bool finalFolderPath(const std::string& folder, std::string& path);
