// Copying the bytes of one open file into another through the kernel.
#pragma once

namespace win32posix {

// Copies all of `source`, opened at its start, into the empty file `target`:
// shares the blocks where the file system can (reflink), else lets the kernel
// copy (copy_file_range), else reads and writes. Returns 0 or the errno of the
// failure. A program that links it ignores SIGXFSZ, so a write past the
// file-size limit fails with EFBIG instead of ending the process.
int kernelCopy(int source, int target);

}  // namespace win32posix
