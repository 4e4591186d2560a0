/*
 * Splits a Win32 path into component names and joins them again as text, so that going up, going
 * down and testing containment are plain operations on a list.
 */
#include "platform/posix/shell32/FolderPath.h"

#include <algorithm>

#include "platform/win32.h"

namespace win32posix {

bool FolderPath::fromWin32Path(const char* path, FolderPath& folder) {
  if (path == nullptr || path[0] == '\0') return false;
  // The first call returns the size with the NUL, the second the length without it: 5, then 4, for
  // "/a/b". A length that reaches the size means the path did not fit.
  DWORD needed = GetFullPathNameA(path, 0, nullptr, nullptr);
  if (needed == 0) return false;
  std::string full(needed, '\0');
  DWORD length = GetFullPathNameA(path, needed, &full[0], nullptr);
  if (length == 0 || length >= needed) return false;
  full.resize(length);
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < full.size()) {
    std::size_t end = full.find('/', start);
    if (end == std::string::npos) end = full.size();
    // Empty pieces are dropped, so "/" yields no names.
    if (end > start) names.push_back(full.substr(start, end - start));
    start = end + 1;
  }
  folder = FolderPath(std::move(names));
  return true;
}

std::string FolderPath::text() const {
  if (names.empty()) return "/";
  std::string joined;
  for (const std::string& name : names) joined += "/" + name;
  return joined;
}

std::string FolderPath::displayName() const { return names.empty() ? std::string("/") : names.back(); }

// Whole components are compared, so "/ab" is not within "/a", while a folder is within itself. The
// size test comes first because std::equal reads as many names as the ancestor has.
bool FolderPath::isWithin(const FolderPath& ancestor) const {
  return ancestor.names.size() <= names.size() &&
         std::equal(ancestor.names.begin(), ancestor.names.end(), names.begin());
}

FolderPath FolderPath::parent() const {
  if (names.empty()) return *this;
  return FolderPath(std::vector<std::string>(names.begin(), names.end() - 1));
}

FolderPath FolderPath::child(const std::string& name) const {
  std::vector<std::string> longer = names;
  longer.push_back(name);
  return FolderPath(std::move(longer));
}

bool FolderPath::exists() const {
  DWORD attributes = GetFileAttributesA(text().c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace win32posix
