#include "tests/support/Wine.h"

#ifdef _WIN32
#include "platform/win32.h"

// Wine's ntdll exports its version; Windows' does not.
bool Wine::isHost() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
#else
bool Wine::isHost() { return false; }
#endif
