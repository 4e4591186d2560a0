/*
 * Tries one rename that refuses an existing target and, where that is unavailable, falls back to a
 * plain rename for a folder or to link and unlink for a file.
 */
#include "platform/posix/kernel32/RenameEntry.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace win32posix {

int renameWithoutReplacing(int fromFolder, const char* from, int toFolder, const char* to, bool isFolder,
                           bool& named) {
  named = false;
  if (renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0) {
    named = true;
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (isFolder) {
    if (renameat(fromFolder, from, toFolder, to) != 0) return errno;
    named = true;
    return 0;
  }
  // linkat fails with EEXIST when the target exists, so nothing is replaced.
  if (linkat(fromFolder, from, toFolder, to, 0) != 0) return errno;
  named = true;
  return unlinkat(fromFolder, from, 0) == 0 ? 0 : errno;
}

}  // namespace win32posix
