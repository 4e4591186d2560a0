// SHBrowseForFolderA. A pidlRoot that is not one of this layer's folder
// lists shows nothing and returns null, as no folder could be chosen in it;
// no pidlRoot means the whole namespace, from "/".
#include "platform/posix/shell32/FolderBrowser.h"
#include "platform/posix/shell32/ItemList.h"

PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderA(LPBROWSEINFOA browseInfo) {
  if (browseInfo == nullptr) return nullptr;
  win32posix::FolderPath root;
  if (browseInfo->pidlRoot != nullptr && !win32posix::ItemList::read(browseInfo->pidlRoot, root)) return nullptr;
  win32posix::FolderBrowser browser(*browseInfo, root);
  return browser.run();
}
