/*
 * Converts between a folder's components and a chain of items, each a size followed by name bytes,
 * the size counting its own field too. make measures first, allocates once and then fills; read
 * follows the sizes to the zero one and assigns folder only if every item passes.
 */
#include "platform/posix/shell32/ItemList.h"

#include <cstring>
#include <limits>

#include "platform/posix/shell32/ShellAllocator.h"

namespace win32posix {
namespace {

const std::size_t sizeField = sizeof(USHORT);

// Items need not be aligned: cb is read and written byte-wise.
USHORT sizeAt(const BYTE* item) {
  USHORT size;
  std::memcpy(&size, item, sizeField);
  return size;
}

void putSize(BYTE* item, USHORT size) { std::memcpy(item, &size, sizeField); }

bool isComponent(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

LPITEMIDLIST ItemList::make(const FolderPath& folder) {
  // Starts with the closing zero size: "/a/bc" takes 2 + 3 + 4 = 9 bytes.
  std::size_t total = sizeField;
  for (const std::string& name : folder.components()) {
    if (name.size() > std::numeric_limits<USHORT>::max() - sizeField) return nullptr;
    total += sizeField + name.size();
  }
  auto* bytes = static_cast<BYTE*>(ShellAllocator::instance().Alloc(total));
  if (bytes == nullptr) return nullptr;
  BYTE* item = bytes;
  for (const std::string& name : folder.components()) {
    putSize(item, static_cast<USHORT>(sizeField + name.size()));
    std::memcpy(item + sizeField, name.data(), name.size());
    item += sizeField + name.size();
  }
  putSize(item, 0);
  return reinterpret_cast<LPITEMIDLIST>(bytes);
}

bool ItemList::read(LPCITEMIDLIST list, FolderPath& folder) {
  if (list == nullptr) return false;
  std::vector<std::string> names;
  const auto* item = reinterpret_cast<const BYTE*>(list);
  for (USHORT size = sizeAt(item); size != 0; size = sizeAt(item)) {
    // A size of 2 leaves no name bytes, and a size of 1 would make the subtraction below wrap
    // around.
    if (size <= sizeField) return false;
    std::string name(reinterpret_cast<const char*>(item + sizeField), size - sizeField);
    if (!isComponent(name)) return false;
    names.push_back(std::move(name));
    item += size;
  }
  folder = FolderPath(std::move(names));
  return true;
}

}  // namespace win32posix
