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

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Up to eight lowercase hex digits as %x writes them, no leading zero unless
// the value is 0; `text` moves past them. False for anything else.
bool readHex(const char*& text, DWORD& value) {
  std::size_t count = 0;
  value = 0;
  while (count < 9 && isLowerHex(text[count])) {
    value = value * 16 + static_cast<DWORD>(text[count] <= '9' ? text[count] - '0' : text[count] - 'a' + 10);
    ++count;
  }
  if (count == 0 || count > 8 || (count > 1 && text[0] == '0')) return false;
  text += count;
  return true;
}

// The process id in a name of temporaryName, or 0. The platform's mask also
// matches short names and other cases; only the exact long name counts.
DWORD processOf(const WIN32_FIND_DATAA& entry) {
  if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 0;
  const char* name = entry.cFileName;
  if (std::strncmp(name, temporaryPrefix, std::strlen(temporaryPrefix)) != 0) return 0;
  const char* rest = name + std::strlen(temporaryPrefix);
  DWORD id = 0;
  DWORD number = 0;
  if (!readHex(rest, id) || *rest++ != '-' || !readHex(rest, number) || std::strcmp(rest, temporarySuffix) != 0) {
    return 0;
  }
  return id;
}

// Whether the process may still be writing its temporary. An id that names
// no process is refused with ERROR_INVALID_PARAMETER; any other refusal
// (ERROR_ACCESS_DENIED: another user's process) means the process is there.
bool mayStillRun(DWORD id) {
  if (id == GetCurrentProcessId()) return true;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool running = GetExitCodeProcess(process, &code) == FALSE || code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

bool isReadOnlyFile(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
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

// The job goes on with every copy; a cancel takes effect between files.
DWORD CALLBACK toldProgress(LARGE_INTEGER totalFileSize, LARGE_INTEGER totalBytesTransferred, LARGE_INTEGER,
                            LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE, LPVOID data) {
  (*static_cast<const PlacedCopy::Progress*>(data))(static_cast<ULONGLONG>(totalBytesTransferred.QuadPart),
                                                     static_cast<ULONGLONG>(totalFileSize.QuadPart));
  return PROGRESS_CONTINUE;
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
  if (copyFileIsWhole) return true;
  const std::string folder = folderOf(target);
  // A name another process took meanwhile is simply passed over.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = temporaryName(folder);
    if (copy(name, true)) {
      temporary = name;
      return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

// CopyFileA, and Windows' MoveFileExA, refuse to replace a read-only file;
// Wine's MoveFileExA replaces it, so the copy looks first. A file made
// read-only between the look and the move is still replaced there.
bool PlacedCopy::place(const std::string& target, bool replace) {
  if (copyFileIsWhole) return copy(target, !replace);
  if (replace && isReadOnlyFile(target)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const DWORD flags = (replace ? MOVEFILE_REPLACE_EXISTING : 0) | (durable ? MOVEFILE_WRITE_THROUGH : 0);
  if (MoveFileExA(temporary.c_str(), target.c_str(), flags) == 0) return false;
  temporary.clear();
  return true;
}

bool PlacedCopy::copy(const std::string& target, bool failIfExists) const {
  if (!told) return CopyFileA(source.c_str(), target.c_str(), failIfExists ? TRUE : FALSE) != 0;
  return CopyFileExA(source.c_str(), target.c_str(), toldProgress, const_cast<Progress*>(&told), nullptr,
                     failIfExists ? COPY_FILE_FAIL_IF_EXISTS : 0) != 0;
}

void PlacedCopy::removeStale(const std::string& folder,
                             const std::function<bool(const std::string& path)>& isListedSource) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((folder + temporaryPrefix + "*" + temporarySuffix).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const DWORD id = processOf(entry);
    if (id == 0 || mayStillRun(id)) continue;
    const std::string path = folder + entry.cFileName;
    if (!isListedSource(path)) deleteTemporary(path);
  } while (FindNextFileA(search, &entry) != 0);
  FindClose(search);
}
