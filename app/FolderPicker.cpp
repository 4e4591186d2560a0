#include "app/FolderPicker.h"

#include "app/FolderChain.h"
#include "app/MainDialog.h"

namespace {

// Item lists come from the shell's allocator and go back to it. Without an
// allocator the list is left, which costs only its memory.
void releaseItemList(LPITEMIDLIST list) {
  IMalloc* allocator = nullptr;
  SHGetMalloc(&allocator);
  if (allocator == nullptr) return;
  allocator->Free(list);
  allocator->Release();
}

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

std::string MainDialog::browseForFolder(std::string title, std::string initialPath) {
  browseStartPath = initialPath;
  LPITEMIDLIST root = nullptr;
  if (SHGetSpecialFolderLocation(handle, CSIDL_DRIVES, &root) != S_OK) return initialPath;
  // The browser writes the display name here first; the path replaces it.
  char path[520] = {};
  BROWSEINFOA description{};
  description.hwndOwner = handle;
  description.pidlRoot = root;
  description.pszDisplayName = path;
  description.lpszTitle = title.c_str();
  description.ulFlags = BIF_RETURNONLYFSDIRS;
  description.lpfn = selectInitialFolder;
  LPITEMIDLIST chosen = SHBrowseForFolderA(&description);
  if (root != nullptr) releaseItemList(root);
  if (chosen == nullptr) return initialPath;
  // A display name is no path: without a path the choice counts as none.
  const bool hasPath = SHGetPathFromIDListA(chosen, path) != FALSE;
  releaseItemList(chosen);
  return hasPath ? std::string(path) : initialPath;
}

void MainDialog::browseInto(DialogItem& edit, const char* title) {
  const std::string chosen = browseForFolder(title, edit.getText());
  if (!chosen.empty()) edit.setText(chosen.c_str());
}
