// Whether the Windows build runs under Wine. Used only to skip a check where
// Wine is known to differ from the documented Win32 behaviour; each such skip
// says what Wine does instead.
#pragma once

class Wine {
 public:
  static bool isHost();
};
