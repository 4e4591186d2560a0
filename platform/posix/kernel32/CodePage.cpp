// The ANSI code page every "A" call of this layer speaks: names and texts
// pass through as the bytes POSIX holds, which are UTF-8. The Windows build
// asks for the same code page in its manifest, so both builds agree.
#include "platform/win32.h"

UINT WINAPI GetACP() { return CP_UTF8; }
