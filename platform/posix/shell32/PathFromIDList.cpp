// SHGetPathFromIDListA for this layer's item lists. The path is the folder's
// absolute POSIX path, "/" for the root; it is written whether or not the
// folder still exists, since the list names it, as on Windows. The buffer is
// MAX_PATH bytes by contract, so a longer path fails rather than overrun it.
#include <cstring>

#include "platform/posix/shell32/ItemList.h"

BOOL WINAPI SHGetPathFromIDListA(PCIDLIST_ABSOLUTE list, LPSTR path) {
  if (path == nullptr) return FALSE;
  path[0] = '\0';
  win32posix::FolderPath folder;
  if (!win32posix::ItemList::read(list, folder)) return FALSE;
  const std::string text = folder.text();
  if (text.size() >= MAX_PATH) return FALSE;
  std::memcpy(path, text.c_str(), text.size() + 1);
  return TRUE;
}
