// The program is the only module of the native build: there are no DLLs to
// load, so its one instance handle stands for the executable, as the image
// base does on Windows.
#include <strings.h>
#include <unistd.h>

#include <string>

#include "platform/win32.h"

namespace {

const HMODULE programModule = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x00400000u));

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string programName() {
  char buffer[4096];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return std::string();
  return baseName(std::string(buffer, static_cast<size_t>(length)));
}

// Windows compares module names case-insensitively; the native program has no
// ".exe", so the name asked for matches with or without it.
bool namesProgram(LPCSTR moduleName) {
  const std::string wanted = baseName(moduleName);
  const std::string own = programName();
  if (own.empty()) return false;
  return strcasecmp(wanted.c_str(), own.c_str()) == 0 || strcasecmp(wanted.c_str(), (own + ".exe").c_str()) == 0;
}

}  // namespace

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  if (moduleName == nullptr || namesProgram(moduleName)) return programModule;
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}
