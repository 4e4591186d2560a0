// A ledger of which files a completed syncfs(2) already covers, so that a
// flush of such a file returns at once. A flush must leave a file's data, its
// inode and its folder entry on stable storage; syncfs does all three for the
// whole file system at once, so that one call covers every file written
// before it: a batch of many small copies, flushed one by one, costs one.
//
// The ledger remembers, per file (device and inode), a generation and the
// st_ctime seen right after the last change this layer made to it or the
// last real sync that covered it. A flush needs no new syncfs when the file's
// ctime is still the recorded one (nothing changed it since) and a syncfs of
// its device that began after the recorded generation has completed. Only
// generations are compared, never clocks, which may jump. The ledger keeps
// the newest 65536 notes; a file whose note is gone just costs a real syncfs.
// Thread-safe.
#pragma once

#include <sys/stat.h>

namespace win32posix {

class SyncLedger {
 public:
  // Notes that this layer has just written, named or renamed the file whose
  // state right after that is `status`.
  static void recordChange(const struct stat& status);

  // Makes the open file durable as described above. 0 or the errno of the failure.
  static int flush(int fd);

  // How many syncfs calls flush has made in this process; lets a test see
  // that a flush after a sync does not sync again.
  static unsigned long long syncCount();
};

}  // namespace win32posix
