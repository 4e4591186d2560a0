// Whether the Windows build runs under Wine. Used to skip a check where Wine
// is known to differ from the documented Win32 behaviour (each such skip says
// what Wine does instead), and to stage on the host what Win32 cannot make.
#pragma once

#include <string>

class Wine {
 public:
  static bool isHost();

  // Under Wine, makes a FIFO (named pipe) at the Windows path through the
  // host's mkfifo, which Wine starts like any program; false elsewhere, or
  // when none was made.
  static bool makeFifo(const std::string& path);
};
