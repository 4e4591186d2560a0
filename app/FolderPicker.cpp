#include "app/FolderPicker.h"

#include "app/FolderChain.h"

namespace {

bool isFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::string nearestExistingFolder(const std::string& path) {
  char full[MAX_PATH];
  const DWORD length = path.empty() ? 0 : GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  if (length == 0 || length >= sizeof full) return path;
  std::string folder(full, length);
  const std::size_t root = folderChainRootLength(folder);
  while (folder.size() > root && !isFolder(folder)) {
    const std::size_t cut = folder.find_last_of("\\/");
    folder.erase(cut == std::string::npos || cut < root ? root : cut);
  }
  return isFolder(folder) ? folder : path;
}

int CALLBACK selectInitialFolder(HWND browser, UINT message, LPARAM, LPARAM) {
  if (message == BFFM_INITIALIZED) {
    // TRUE: lParam is a path, not an item list. The browser ignores a path
    // that names no folder, and would open at its root; a folder not made
    // yet opens at the nearest one that is.
    const std::string start = nearestExistingFolder(browseStartPath);
    SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start.c_str()));
  }
  return 0;
}
