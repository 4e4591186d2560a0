// The sub-folders of a folder, in the order FindFirstFileA yields them:
// sorted without regard to case, as the browser shows them.
#pragma once

#include <string>
#include <vector>

#include "platform/posix/shell32/FolderPath.h"

namespace win32posix {

class FolderListing {
 public:
  // Empty when the folder cannot be read.
  static std::vector<std::string> subFolders(const FolderPath& folder);
};

}  // namespace win32posix
