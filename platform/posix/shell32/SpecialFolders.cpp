// SHGetSpecialFolderLocation for the folders this namespace has. Both the
// desktop (the namespace's top) and the drives folder (where every path
// starts) stand for the POSIX root, so both give the root list; other
// folders are not part of this layer.
#include "platform/posix/shell32/ItemList.h"

HRESULT WINAPI SHGetSpecialFolderLocation(HWND, int folder, PIDLIST_ABSOLUTE* list) {
  if (list == nullptr) return E_INVALIDARG;
  *list = nullptr;
  if (folder != CSIDL_DESKTOP && folder != CSIDL_DRIVES) return E_INVALIDARG;
  *list = win32posix::ItemList::make(win32posix::FolderPath());
  return *list == nullptr ? E_OUTOFMEMORY : S_OK;
}
