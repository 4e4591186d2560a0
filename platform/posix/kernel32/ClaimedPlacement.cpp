#include "platform/posix/kernel32/ClaimedPlacement.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/kernel32/RenameEntry.h"

namespace win32posix {
namespace {

// The file system has no second names (FAT's answer to linkat) or no such
// operation at all; a refusal for want of permission would refuse the claim too.
bool refusesLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EMLINK; }

// The name still reaches the claim that `claimed` describes: the same file,
// still empty. The claim's descriptor is open, so no other file has its
// number.
bool holdsClaim(int folder, const char* name, const struct stat& claimed) {
  struct stat now;
  return fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(now.st_mode) &&
         now.st_dev == claimed.st_dev && now.st_ino == claimed.st_ino && now.st_size == 0;
}

int placeOverClaim(int folder, const char* temporary, const char* name, bool& named) {
  named = false;
  const int claim = openat(folder, name, O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  if (claim < 0) return errno;
  struct stat claimed;
  int error = fstat(claim, &claimed) == 0 ? 0 : errno;
  if (error == 0 && !holdsClaim(folder, name, claimed)) error = EEXIST;
  if (error == 0 && renameat(folder, temporary, folder, name) != 0) error = errno;
  if (error == 0) {
    named = true;
  } else if (holdsClaim(folder, name, claimed)) {
    // The name goes back to being free, as it was before this copy.
    unlinkat(folder, name, 0);
  }
  close(claim);
  return error;
}

}  // namespace

int placeWithoutReplacing(int folder, const char* temporary, const char* name, bool& named) {
  const int error = renameWithoutReplacing(folder, temporary, folder, name, false, named);
  if (named || !refusesLinks(error)) return error;
  return placeOverClaim(folder, temporary, name, named);
}

}  // namespace win32posix
