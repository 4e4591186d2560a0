// File searches. FindFirstFileA reads the whole folder at once, so a search is
// a snapshot: it yields the entries that existed then, sorted as NTFS sorts
// them (see comesBefore), whatever order the file system keeps. "." and ".."
// come first when the mask admits them, except in the root, which like a
// drive root on Windows has neither.
//
// Wildcards count in the last component only. Windows refuses "*" and "?" in
// the folder part (ERROR_INVALID_NAME), because no Windows name holds them; a
// POSIX name may, so here the folder part is a name like any other and
// "dir*star\*" searches the folder called dir*star.
//
// A name holding a backslash, which every other call would split into two
// components, is reported with "?" in place of each backslash, as Windows
// reports a name its ANSI code page cannot spell: the caller learns that the
// entry is there, and that its name cannot be used (no Windows name holds a
// "?"). The mask is matched against the real name. A name longer than
// MAX_PATH - 1 bytes does not fit into cFileName and is left out (common
// Linux file systems stop at 255 bytes, so only a few others can hold one).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/posix/kernel32/FileInfo.h"
#include "platform/posix/kernel32/KernelObjects.h"
#include "platform/posix/kernel32/PathAt.h"
#include "platform/posix/kernel32/PosixError.h"
#include "platform/posix/kernel32/PosixPath.h"
#include "platform/posix/kernel32/WildcardMask.h"

namespace win32posix {
namespace {

struct Entry {
  std::string name;
  FileInfo info;
};

void fill(const Entry& entry, WIN32_FIND_DATAA& data) {
  std::memset(&data, 0, sizeof data);
  fillCommonFields(entry.info, data);
  data.dwReserved0 = entry.info.reparseTag;  // documented: the tag, for a reparse point
  std::memcpy(data.cFileName, entry.name.c_str(), entry.name.size() + 1);
  std::replace(data.cFileName, data.cFileName + entry.name.size(), '\\', '?');
}

class SearchObject : public KernelObject {
 public:
  explicit SearchObject(std::vector<Entry> found) : entries(std::move(found)) {}

  bool next(WIN32_FIND_DATAA& data) {
    std::lock_guard<std::mutex> guard(lock);  // seldom
    if (position == entries.size()) return false;
    fill(entries[position++], data);
    return true;
  }

 private:
  std::mutex lock;
  std::vector<Entry> entries;
  std::size_t position = 0;
};

struct Pattern {
  std::string folder;  // absolute POSIX path
  std::string mask;
};

DWORD splitPattern(const char* pattern, Pattern& split) {
  if (pattern == nullptr || pattern[0] == '\0') return ERROR_PATH_NOT_FOUND;
  // An empty mask matches nothing, whether or not the folder exists.
  if (isPathSeparator(pattern[std::strlen(pattern) - 1])) return ERROR_FILE_NOT_FOUND;
  std::string full;
  if (!fullPosixPath(pattern, full)) return win32ErrorFor(errno, ".");
  if (full == "/") return ERROR_FILE_NOT_FOUND;
  const std::size_t slash = full.rfind('/');
  split.folder = slash == 0 ? "/" : full.substr(0, slash);
  split.mask = full.substr(slash + 1);
  return ERROR_SUCCESS;
}

DWORD folderOpenError(int error, const std::string& folder) {
  struct stat status;
  if (error == ENOENT) return ERROR_PATH_NOT_FOUND;
  // Wine's answer when the folder of the pattern is a file.
  const PathAt at = PathAt::of(folder);
  if (error == ENOTDIR && at.error() == 0 && fstatat(at.folder(), at.name(), &status, 0) == 0) {
    return ERROR_INVALID_NAME;
  }
  return win32ErrorFor(error, folder);
}

bool nameIsReportable(const char* name) { return std::strlen(name) <= MAX_PATH - 1; }

bool isDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// When an entry cannot be examined (a folder that may be listed but not
// searched), its type from the listing is all there is to report.
FileInfo infoFromListing(const struct dirent& listed) {
  FileInfo info;
  if (listed.d_type == DT_DIR)
    info.attributes = FILE_ATTRIBUTE_DIRECTORY;
  else if (listed.d_type == DT_LNK)
    info.attributes = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_ARCHIVE;
  else
    info.attributes = FILE_ATTRIBUTE_ARCHIVE;
  return info;
}

// Reads the matching entries of the open folder; takes ownership of it.
DWORD readMatches(int folder, const std::string& mask, std::vector<Entry>& matches) {
  DIR* listing = fdopendir(folder);
  if (listing == nullptr) {
    DWORD error = win32ErrorFor(errno, ".");
    close(folder);
    return error;
  }
  DWORD error = ERROR_SUCCESS;
  for (;;) {
    errno = 0;
    struct dirent* listed = readdir(listing);
    if (listed == nullptr) {
      if (errno != 0) error = win32ErrorFor(errno, ".");
      break;
    }
    if (isDotEntry(listed->d_name) || !nameIsReportable(listed->d_name)) continue;
    if (!matchesMask(mask, listed->d_name)) continue;
    Entry entry{listed->d_name, FileInfo()};
    if (!readFileInfo(folder, entry.name, entry.info)) {
      if (errno == ENOENT) continue;  // removed while we were reading
      entry.info = infoFromListing(*listed);
    }
    matches.push_back(std::move(entry));
  }
  closedir(listing);
  return error;
}

// A mask without wildcards names one entry. On a file system that tells case
// apart, several names may match; the one spelt exactly so wins, else the first.
void keepNamedEntry(const std::string& mask, std::vector<Entry>& matches) {
  if (matches.size() <= 1) return;
  auto exact = std::find_if(matches.begin(), matches.end(), [&](const Entry& e) { return e.name == mask; });
  Entry kept = std::move(exact != matches.end() ? *exact : matches.front());
  matches.assign(1, std::move(kept));
}

void addDotEntries(int folder, const Pattern& pattern, std::vector<Entry>& entries) {
  if (pattern.folder == "/") return;
  for (const char* name : {".", ".."}) {
    Entry entry{name, FileInfo()};
    if (matchesMask(pattern.mask, name) && readFileInfo(folder, name, entry.info)) entries.push_back(entry);
  }
}

DWORD snapshot(const Pattern& pattern, std::vector<Entry>& entries) {
  const PathAt at = PathAt::of(pattern.folder);
  if (at.error() != 0) return folderOpenError(at.error(), pattern.folder);
  int folder = openat(at.folder(), at.name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return folderOpenError(errno, pattern.folder);
  addDotEntries(folder, pattern, entries);
  std::vector<Entry> matches;
  DWORD error = readMatches(folder, pattern.mask, matches);
  if (error != ERROR_SUCCESS) return error;
  std::sort(matches.begin(), matches.end(), [](const Entry& a, const Entry& b) { return comesBefore(a.name, b.name); });
  if (!hasWildcards(pattern.mask)) keepNamedEntry(pattern.mask, matches);
  for (Entry& match : matches) entries.push_back(std::move(match));
  return entries.empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
}

}  // namespace
}  // namespace win32posix

using namespace win32posix;

HANDLE WINAPI FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
  Pattern pattern;
  std::vector<Entry> entries;
  DWORD error = findData == nullptr ? ERROR_INVALID_PARAMETER : splitPattern(fileName, pattern);
  if (error == ERROR_SUCCESS) error = snapshot(pattern, entries);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  auto search = std::make_shared<SearchObject>(std::move(entries));
  search->next(*findData);
  return KernelObjects::add(search);
}

BOOL WINAPI FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData) {
  auto search = KernelObjects::findAs<SearchObject>(findFile);
  if (!search) return fail(ERROR_INVALID_HANDLE);
  if (findData == nullptr) return fail(ERROR_INVALID_PARAMETER);
  return search->next(*findData) ? TRUE : fail(ERROR_NO_MORE_FILES);
}

BOOL WINAPI FindClose(HANDLE findFile) {
  if (!KernelObjects::findAs<SearchObject>(findFile) || !KernelObjects::close(findFile)) {
    return fail(ERROR_INVALID_HANDLE);
  }
  return TRUE;
}
