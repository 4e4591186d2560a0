#include "app/FolderPicker.h"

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

}  // namespace

int CALLBACK selectInitialFolder(HWND browser, UINT message, LPARAM, LPARAM) {
  if (message == BFFM_INITIALIZED) {
    // TRUE: lParam is a path, not an item list. A path that names no folder
    // is ignored by the browser.
    SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(browseStartPath.c_str()));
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
