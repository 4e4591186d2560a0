/*
 * Collects a folder's directories with one wildcard search, skipping other files and the "." and
 * ".." entries, since the browser adds its own way up.
 */
#include "platform/posix/shell32/FolderListing.h"

#include "platform/win32.h"

namespace win32posix {

std::vector<std::string> FolderListing::subFolders(const FolderPath& folder) {
  std::vector<std::string> names;
  const std::string pattern = folder.isRoot() ? "/*" : folder.text() + "/*";
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != "." && name != "..") {
      names.push_back(name);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

}  // namespace win32posix
