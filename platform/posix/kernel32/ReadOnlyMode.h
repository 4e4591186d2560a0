// The read-only attribute as POSIX permission bits. READONLY is the owner's
// missing write bit. Clearing it gives the owner write access; setting it
// takes write access from everyone. Windows keeps a read-only folder writable
// for new files; a POSIX folder without write bits would not be, so the bit
// is not applied to folders (Wine does the same).
#pragma once

#include <sys/stat.h>

namespace win32posix {

inline mode_t modeWithReadOnly(mode_t mode, bool readOnly) {
  mode &= 07777;
  if (!readOnly) return mode | S_IWUSR;
  return mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
}

inline bool takesReadOnly(mode_t type) { return !S_ISDIR(type) && !S_ISLNK(type); }

// Windows replaces neither a folder nor a read-only file, whether it copies
// or moves; a link is replaced whatever it leads to.
inline bool refusesReplacing(mode_t mode) {
  return S_ISDIR(mode) || (takesReadOnly(mode) && (mode & S_IWUSR) == 0);
}

}  // namespace win32posix
