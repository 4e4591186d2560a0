#include "app/FileLister.h"

#include <cstring>

#include "app/FolderLink.h"
#include "app/LongNameMask.h"

namespace {

// Everything up to and including the last backslash; empty without one.
std::string folderPart(const std::string& pattern) {
  std::size_t slash = pattern.rfind('\\');
  return slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
}

std::string namePart(const std::string& pattern) {
  std::size_t slash = pattern.rfind('\\');
  return slash == std::string::npos ? pattern : pattern.substr(slash + 1);
}

bool isFolder(const WIN32_FIND_DATAA& entry) { return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// Wine 8 never writes dwReserved0, so every record starts zeroed: there a
// reparse folder then reads as untagged, which counts as a link.
bool isLink(const WIN32_FIND_DATAA& entry) { return isFolderLink(entry.dwFileAttributes, entry.dwReserved0); }

bool isDotEntry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool isDevice(const WIN32_FIND_DATAA& entry) { return (entry.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0; }

// A search shows a character it cannot spell as "?", and "*" is no Windows
// name's; where names may hold them (POSIX), a name that the file system
// answers to is a name like any other, and only one it does not is left out.
bool isWildcardUnspellable(const std::string& folder, const char* name) {
  return std::strpbrk(name, "?*") != nullptr &&
         GetFileAttributesA((folder + name).c_str()) == INVALID_FILE_ATTRIBUTES;
}

// U+FFFD in UTF-8: what a conversion writes for what it could not convert.
bool holdsReplacementCharacter(const char* name) { return std::strstr(name, "\xEF\xBF\xBD") != nullptr; }

// Whether a search for exactly the name finds an entry of exactly that
// name. A best-fit look-alike finds nothing, or a file that the look-up
// (blind to case) takes for it: "I" finds "i".
bool findsItself(const std::string& folder, const char* name) {
  WIN32_FIND_DATAA found = {};
  HANDLE search = FindFirstFileA((folder + name).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return std::strcmp(found.cFileName, name) == 0;
}

// A name as the platform reports it that may not be the name on disk. Where
// names are converted, U+FFFD can never be told from a character that was
// lost, and outside UTF-8 every name has to find itself again.
bool isUnspellable(const std::string& folder, const char* name) {
  if (isWildcardUnspellable(folder, name)) return true;
  if (platformNamesAreStoredBytes) return false;
  static const bool convertsToUtf8 = GetACP() == CP_UTF8;
  if (holdsReplacementCharacter(name)) return true;
  return !convertsToUtf8 && !isDotEntry(name) && !findsItself(folder, name);
}

// The entry's path, made at its length: a list may hold a million of them,
// and a path grown by appending takes room for twice as many characters.
std::string pathOf(const std::string& folder, const char* name) {
  const std::size_t length = std::strlen(name);
  std::string path(folder.size() + length, '\0');
  folder.copy(&path[0], folder.size());
  std::memcpy(&path[folder.size()], name, length);
  return path;
}

// What a search that found nothing says when the folder itself was fine.
bool meansNothingMatched(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES; }

}  // namespace

bool FileLister::list(std::string pattern, bool recursive) {
  folders.clear();
  files.clear();
  skipped.clear();
  linksNotFollowed.clear();
  leftOut.clear();
  notFiles.clear();
  const std::string mask = namePart(pattern);
  if (recursive && mask == "*") {
    collectAll(folderPart(pattern));
  } else {
    collectFolders(pattern, recursive);
    // collectFiles never adds folders, so the list is stable while we walk it.
    for (std::size_t i = 0; i < folders.size(); ++i) {
      if (collectFiles(folders[i] + mask)) continue;
      // A recursive walk has already noted the folders it could not search.
      const DWORD error = GetLastError();
      if (!recursive && !meansNothingMatched(error)) skipped.push_back({folders[i], error});
    }
  }
  // The list is not trimmed to its size: a large list's spare room lies in
  // pages never written, which take no memory, while trimming would copy it
  // and hold both copies at once at the job's peak.
  return !files.empty();
}

std::string FileLister::fileAt(std::size_t index) const { return files.at(index).relative; }

bool FileLister::collectFolders(const std::string& pattern, bool recursive) {
  const std::string folder = folderPart(pattern);
  folders.push_back(folder);
  if (!recursive) return true;

  WIN32_FIND_DATAA entry = {};
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // "*" finds at least "." in any folder but a drive root; an empty root is no failure.
    if (!meansNothingMatched(error)) skipped.push_back({folder, error});
    return false;
  }
  do {
    if (!isFolder(entry) || isDotEntry(entry.cFileName)) continue;
    if (isLink(entry)) {
      linksNotFollowed.push_back(folder + entry.cFileName);
      continue;
    }
    if (isUnspellable(folder, entry.cFileName)) {
      leftOut.push_back(folder + entry.cFileName + "\\");
      continue;
    }
    // One that cannot be searched is noted there; its siblings still are.
    collectFolders(folder + entry.cFileName + "\\", true);
  } while (FindNextFileA(search, &entry) != 0);
  FindClose(search);
  return true;
}

// The search for "*" that finds the sub-folders finds the files as well, so
// one search a folder does: the folder's files are taken as they come, its
// sub-folders are walked after it, in the order found, which keeps both lists
// as the two steps make them.
void FileLister::collectAll(const std::string& folder) {
  folders.push_back(folder);
  WIN32_FIND_DATAA entry = {};
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (!meansNothingMatched(error)) skipped.push_back({folder, error});
    return;
  }
  std::vector<std::string> below;
  do {
    if (isLink(entry)) {
      linksNotFollowed.push_back(folder + entry.cFileName);
    } else if (isUnspellable(folder, entry.cFileName)) {
      leftOut.push_back(folder + entry.cFileName + (isFolder(entry) ? "\\" : ""));
    } else if (!isFolder(entry)) {
      addFile(entry, pathOf(folder, entry.cFileName));
    } else if (!isDotEntry(entry.cFileName)) {
      below.push_back(folder + entry.cFileName + "\\");
    }
  } while (FindNextFileA(search, &entry) != 0);
  FindClose(search);
  for (const std::string& next : below) collectAll(next);
}

bool FileLister::collectFiles(const std::string& pattern) {
  const std::string folder = folderPart(pattern);
  const std::string mask = namePart(pattern);
  WIN32_FIND_DATAA entry = {};
  HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    if (isFolder(entry) || !longNameMatches(mask, entry.cFileName)) continue;
    if (isUnspellable(folder, entry.cFileName))
      leftOut.push_back(folder + entry.cFileName);
    else
      addFile(entry, pathOf(folder, entry.cFileName));
  } while (FindNextFileA(search, &entry) != 0);
  FindClose(search);
  return true;
}

void FileLister::addFile(const WIN32_FIND_DATAA& entry, std::string path) {
  if (isDevice(entry))
    notFiles.push_back(std::move(path));
  else
    files.emplace_back(std::move(path));
}
