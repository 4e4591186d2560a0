// Copying the bytes of one open file into another through the kernel.
#pragma once

#include <sys/stat.h>

namespace win32posix {

// Copies all of `source`, opened at its start, into the empty file `target`:
// shares the blocks where the file system can (reflink), else lets the kernel
// copy (copy_file_range), else reads and writes. A source with holes (fewer
// blocks than its length needs) is copied range by range of its data
// (SEEK_DATA, SEEK_HOLE), so that its holes stay holes in the copy. Returns 0
// or the errno of the failure. A program that links it ignores SIGXFSZ, so a write past the
// file-size limit fails with EFBIG instead of ending the process. Sharing is
// not tried again for files on the source's device once its file system said it
// cannot share blocks at all.
//
// With a `report`, the copy goes in chunks of at most `reportChunk` bytes
// (a clone is one chunk), and the report hears after each how much of the
// file is copied; when it answers false the copy stops with ECANCELED. A copy
// without a report is made in as few steps as the kernel allows.
class ChunkReport {
 public:
  virtual bool chunkDone(off_t copiedSoFar) = 0;

 protected:
  ~ChunkReport() = default;
};

constexpr off_t reportChunk = off_t{8} << 20;

int kernelCopy(int source, int target, const struct stat& sourceStatus, ChunkReport* report = nullptr);

}  // namespace win32posix
