#include "app/FolderChain.h"

#include "platform/win32.h"

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Position just past the separators that follow `at`, or past the component
// that starts there.
std::size_t skipSeparators(const std::string& path, std::size_t at) {
  while (at < path.size() && isSeparator(path[at])) ++at;
  return at;
}

std::size_t skipComponent(const std::string& path, std::size_t at) {
  while (at < path.size() && !isSeparator(path[at])) ++at;
  return at;
}

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// An existing folder may answer with another error than ERROR_ALREADY_EXISTS
// (a share root, a folder the caller may not write), so it is asked about.
bool ensureFolder(const std::string& prefix) {
  if (CreateDirectoryA(prefix.c_str(), nullptr) != 0) return true;
  return GetLastError() == ERROR_ALREADY_EXISTS || isFolder(prefix);
}

}  // namespace

std::string folderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::size_t folderChainRootLength(const std::string& path) {
  if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
    std::size_t server = skipComponent(path, skipSeparators(path, 0));
    std::size_t share = skipComponent(path, skipSeparators(path, server));
    return skipSeparators(path, share);
  }
  if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':') return skipSeparators(path, 2);
  return skipSeparators(path, 0);
}

// Each folder is attempted once, at the separator that ends it; a run of
// separators names the same folder as its first one and adds no attempt.
bool createFolderChain(std::string path) {
  std::size_t at = folderChainRootLength(path);
  while (at < path.size()) {
    std::size_t end = skipComponent(path, at);
    if (end == path.size()) break;
    if (!ensureFolder(path.substr(0, end))) return false;
    at = skipSeparators(path, end);
  }
  return true;
}
