// The encoding of item lists: one SHITEMID per path component, holding the
// component's bytes without a NUL, and a zero cb at the end. The root "/" is
// the empty list. Lists are allocated with the shell allocator, so that the
// caller releases them through SHGetMalloc as on Windows.
#pragma once

#include "platform/posix/shell32/FolderPath.h"
#include "platform/win32.h"

namespace win32posix {

class ItemList {
 public:
  // Null when memory runs out or a component cannot be held by one item.
  static LPITEMIDLIST make(const FolderPath& folder);
  // False for a list that does not name a file-system folder: null, or an
  // item that is not a single path component (empty, ".", "..", or holding
  // a separator or a NUL).
  static bool read(LPCITEMIDLIST list, FolderPath& folder);
};

}  // namespace win32posix
