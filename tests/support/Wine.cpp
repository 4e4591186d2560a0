#include "tests/support/Wine.h"

#ifdef _WIN32
#include <vector>

#include "platform/win32.h"

// Wine's ntdll exports its version; Windows' does not.
bool Wine::isHost() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Wine's kernel32 turns a Windows path into the host's; the result is on the
// process heap.
bool Wine::makeFifo(const std::string& path) {
  using UnixName = char*(__cdecl*)(const wchar_t*);
  HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  const auto unixName =
      kernel32 == nullptr ? nullptr
                          : reinterpret_cast<UnixName>(
                                reinterpret_cast<void*>(GetProcAddress(kernel32, "wine_get_unix_file_name")));
  if (!isHost() || unixName == nullptr) return false;
  const int units = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  std::vector<wchar_t> wide(static_cast<std::size_t>(units > 0 ? units : 1));
  MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), units);
  char* host = unixName(wide.data());
  if (host == nullptr) return false;
  // Split as Windows splits a command line: a name with spaces in double quotes.
  std::string command = "mkfifo \"" + std::string(host) + "\"";
  HeapFree(GetProcessHeap(), 0, host);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA("Z:\\usr\\bin\\mkfifo", &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  // Wine's own answer for what was made: its search lists the FIFO, as it lists a file.
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA(path.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}
#else
bool Wine::isHost() { return false; }
bool Wine::makeFifo(const std::string&) { return false; }
#endif
