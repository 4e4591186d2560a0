#include "app/PlacedCopy.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "app/FolderChain.h"

namespace {

constexpr const char* temporaryPrefix = "~kelvane-";
constexpr const char* temporarySuffix = ".tmp";

// Unique within the process by the counter, and across processes by the id.
std::string temporaryName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  char name[64];
  std::snprintf(name, sizeof name, "%s%lx-%x%s", temporaryPrefix, static_cast<unsigned long>(GetCurrentProcessId()),
                counter.fetch_add(1), temporarySuffix);
  return folder + name;
}

bool endsWithFolded(const char* name, const char* suffix) {
  const std::size_t length = std::strlen(name);
  const std::size_t suffixLength = std::strlen(suffix);
  if (length < suffixLength) return false;
  for (std::size_t i = 0; i < suffixLength; ++i) {
    const char c = name[length - suffixLength + i];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != suffix[i]) return false;
  }
  return true;
}

// The platform's mask also matches short names; only our own long names count.
bool isOurTemporary(const WIN32_FIND_DATAA& entry) {
  return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         std::strncmp(entry.cFileName, temporaryPrefix, std::strlen(temporaryPrefix)) == 0 &&
         endsWithFolded(entry.cFileName, temporarySuffix);
}

// A copy of a read-only source is read-only too, and refuses the first
// deletion; one that a running copy holds open refuses every deletion.
void deleteTemporary(const std::string& name) {
  if (DeleteFileA(name.c_str()) != 0) return;
  const DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) return;
  SetFileAttributesA(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  DeleteFileA(name.c_str());
}

}  // namespace

PlacedCopy::~PlacedCopy() {
  if (temporary.empty()) return;
  const DWORD error = GetLastError();
  deleteTemporary(temporary);
  SetLastError(error);
}

bool PlacedCopy::fill(const std::string& from, const std::string& target) {
  source = from;
  if (copyFilePlacesWholeFiles) return true;
  const std::string folder = folderOf(target);
  // A name another process took meanwhile is simply passed over.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = temporaryName(folder);
    if (CopyFileA(source.c_str(), name.c_str(), TRUE) != 0) {
      temporary = name;
      return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

bool PlacedCopy::place(const std::string& target, bool replace) {
  if (copyFilePlacesWholeFiles) return CopyFileA(source.c_str(), target.c_str(), replace ? FALSE : TRUE) != 0;
  const DWORD flags = (replace ? MOVEFILE_REPLACE_EXISTING : 0) | (durable ? MOVEFILE_WRITE_THROUGH : 0);
  if (MoveFileExA(temporary.c_str(), target.c_str(), flags) == 0) return false;
  temporary.clear();
  return true;
}

void PlacedCopy::removeStale(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((folder + temporaryPrefix + "*" + temporarySuffix).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (isOurTemporary(entry)) deleteTemporary(folder + entry.cFileName);
  } while (FindNextFileA(search, &entry) != 0);
  FindClose(search);
}
