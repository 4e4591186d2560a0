#include "app/PlacedCopy.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "app/FileStamp.h"
#include "app/FolderChain.h"
#include "app/NotCopiedReason.h"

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

// The folder of this process's temporaries in `destination`: the plain name
// first, then the same with a number, as a file's temporary is named.
std::string jobFolderIn(const std::string& destination, unsigned attempt) {
  char name[48];
  const unsigned long id = static_cast<unsigned long>(GetCurrentProcessId());
  if (attempt == 0)
    std::snprintf(name, sizeof name, "%s%lx%s", temporaryPrefix, id, temporarySuffix);
  else
    std::snprintf(name, sizeof name, "%s%lx-%x%s", temporaryPrefix, id, attempt, temporarySuffix);
  return destination + name;
}

// How many names a job tries for its folder before its temporaries go beside their targets.
constexpr unsigned jobFolderAttempts = 16;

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

// The process id in a file's name of temporaryName, or in a folder's name of
// jobFolderIn (with or without its number), or 0. The platform's mask also
// matches short names and other cases; only the exact long name counts. A
// link is never a job's folder.
DWORD processOf(const WIN32_FIND_DATAA& entry, bool folder) {
  const DWORD attributes = entry.dwFileAttributes;
  if (((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folder) return 0;
  if (folder && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return 0;
  const char* name = entry.cFileName;
  if (std::strncmp(name, temporaryPrefix, std::strlen(temporaryPrefix)) != 0) return 0;
  const char* rest = name + std::strlen(temporaryPrefix);
  DWORD id = 0;
  DWORD number = 0;
  if (!readHex(rest, id)) return 0;
  const bool numberedName = *rest == '-';
  if (numberedName && !readHex(++rest, number)) return 0;
  if ((!folder && !numberedName) || std::strcmp(rest, temporarySuffix) != 0) {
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

// Deletes the leftovers of ended processes in `folder`: temporaries, and
// with `jobFolders` also the temporaries in their jobs' folders, and each
// such folder that is empty then.
void removeLeftovers(const std::string& folder, const std::function<bool(const std::string& path)>& isListedSource,
                     bool jobFolders) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((folder + temporaryPrefix + "*" + temporarySuffix).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isFolder && !jobFolders) continue;
    const DWORD id = processOf(entry, isFolder);
    if (id == 0 || mayStillRun(id)) continue;
    const std::string path = folder + entry.cFileName;
    if (!isFolder) {
      if (!isListedSource(path)) deleteTemporary(path);
      continue;
    }
    removeLeftovers(path + "\\", isListedSource, false);
    RemoveDirectoryA(path.c_str());
  } while (FindNextFileA(search, &entry) != 0);
  FindClose(search);
}

// The job goes on with every copy; a cancel takes effect between files.
DWORD CALLBACK toldProgress(LARGE_INTEGER totalFileSize, LARGE_INTEGER totalBytesTransferred, LARGE_INTEGER,
                            LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE, LPVOID data) {
  (*static_cast<const PlacedCopy::Progress*>(data))(static_cast<ULONGLONG>(totalBytesTransferred.QuadPart),
                                                     static_cast<ULONGLONG>(totalFileSize.QuadPart));
  return PROGRESS_CONTINUE;
}

}  // namespace

void PlacedCopy::Temporaries::close() {
  if (made) RemoveDirectoryA(folder.substr(0, folder.size() - 1).c_str());
  made = false;
  folder.clear();
}

// Only a folder that this job made itself holds its temporaries: one found
// under the name, whoever made it (an earlier job of the same process id, or
// another user planting names for the ids to come), may be written into by
// others, so the job takes the next name and leaves that one as it is.
std::string PlacedCopy::Temporaries::folderFor(const std::string& target) {
  for (unsigned attempt = 0; !tried && attempt < jobFolderAttempts; ++attempt) {
    const std::string name = jobFolderIn(destination, attempt);
    made = CreateDirectoryA(name.c_str(), nullptr) != 0;
    if (made) folder = name + "\\";
    tried = made || GetLastError() != ERROR_ALREADY_EXISTS;
  }
  tried = true;
  if (folder.empty() || elsewhere.count(folderOf(target)) != 0) return std::string();
  return folder;
}

void PlacedCopy::Temporaries::unreachable(const std::string& target) { elsewhere.insert(folderOf(target)); }

PlacedCopy::~PlacedCopy() {
  const DWORD error = GetLastError();
  discard();
  SetLastError(error);
}

bool PlacedCopy::fill(const std::string& from, const std::string& target) {
  source = from;
  if (copyFileIsWhole) return true;
  const std::string folder = job != nullptr ? job->folderFor(target) : std::string();
  // A job's folder that went meanwhile leaves the copy to its target's folder.
  apart = !folder.empty();
  if (apart && fillIn(folder)) return true;
  if (apart && GetLastError() != ERROR_PATH_NOT_FOUND) return false;
  apart = false;
  return fillIn(folderOf(target));
}

// A name another process took meanwhile is simply passed over.
bool PlacedCopy::fillIn(const std::string& folder) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = temporaryName(folder);
    if (write(name)) {
      temporary = name;
      return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

namespace {

// The attributes CopyFileA carries over to a copy that a job's look at the
// target depends on; the rest are the new file's own.
constexpr DWORD keptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// A small file takes one read of its size; a large one goes by the
// megabyte. A read of a disk file that gives fewer bytes than asked has met
// the end, so no further read is made to find it.
bool copyBytes(HANDLE from, HANDLE to, ULONGLONG total, const PlacedCopy::Progress& told) {
  static constexpr ULONGLONG largest = 1u << 20;
  const DWORD chunk = static_cast<DWORD>(total < largest ? total + 1 : largest);
  std::string buffer(chunk, '\0');
  ULONGLONG copied = 0;
  if (told) told(0, total);
  for (;;) {
    DWORD read = 0;
    if (ReadFile(from, &buffer[0], chunk, &read, nullptr) == 0) return false;
    if (read == 0) return true;
    DWORD written = 0;
    if (WriteFile(to, buffer.data(), read, &written, nullptr) == 0) return false;
    copied += written;
    if (told) told(copied, total);
    if (read < chunk) return true;
  }
}

}  // namespace

// The temporary is made, written and stamped through one handle, and held
// from then on through a second one opened before the first is closed (the
// same file, by identity) until the temporary is placed: what is placed is
// known by that identity, size and time, never by what its name holds
// meanwhile. Nobody else may write to it while it is written; the held
// handle neither reads nor writes, so the job's own move of it by name
// shares with it.
bool PlacedCopy::write(const std::string& name) {
  HANDLE from = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (from == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION original = {};
  HANDLE out = INVALID_HANDLE_VALUE;
  if (GetFileInformationByHandle(from, &original) != 0) {
    out = CreateFileA(name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  const ULONGLONG total = (static_cast<ULONGLONG>(original.nFileSizeHigh) << 32) | original.nFileSizeLow;
  const DWORD attributes = original.dwFileAttributes & keptAttributes;
  FILE_BASIC_INFO basic = {};
  basic.FileAttributes = attributes;
  const bool written = out != INVALID_HANDLE_VALUE && copyBytes(from, out, total, told) &&
                       SetFileTime(out, nullptr, nullptr, &original.ftLastWriteTime) != 0 &&
                       (attributes == 0 || SetFileInformationByHandle(out, FileBasicInfo, &basic, sizeof basic) != 0) &&
                       readHandleStamp(out, stamp);
  DWORD error = GetLastError();
  CloseHandle(from);
  if (out == INVALID_HANDLE_VALUE) {
    SetLastError(error);
    return false;
  }
  readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (written) {
    held = CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
    // Nobody else can have written to it meanwhile: its identity alone tells
    // whether the name still led to it.
    FileIdentity heldIdentity;
    if (held != INVALID_HANDLE_VALUE && readHandleIdentity(held, heldIdentity) && heldIdentity == stamp.identity) {
      CloseHandle(out);
      return true;
    }
    error = held == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_COPY_NOT_OURS;
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  }
  held = out;
  discard();
  SetLastError(error);
  return false;
}

// The name is taken away through the handle, so that only the job's own
// temporary goes, whatever another program has put under its name since.
void PlacedCopy::discard() {
  if (held == INVALID_HANDLE_VALUE) return;
  if (readOnly) {
    FILE_BASIC_INFO basic = {};
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(held, FileBasicInfo, &basic, sizeof basic);
  }
  FILE_DISPOSITION_INFO disposition = {TRUE};
  SetFileInformationByHandle(held, FileDispositionInfo, &disposition, sizeof disposition);
  release();
}

void PlacedCopy::release() {
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  held = INVALID_HANDLE_VALUE;
  temporary.clear();
  readOnly = false;
}

bool PlacedCopy::holdsOwn(const std::string& name) const {
  FileStamp there;
  if (!readFileStamp(name, there)) return false;
  // A move gives the file a new change time: what tells it is its identity,
  // its size and its time of last write.
  if (there.identity == stamp.identity && there.size == stamp.size && there.sameTimeAs(stamp)) return true;
  SetLastError(ERROR_COPY_NOT_OURS);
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
  if (move(target, replace)) return true;
  if (!apart || GetLastError() != ERROR_NOT_SAME_DEVICE) return false;
  // The target's folder is on another volume: later copies into it go beside their targets at once.
  job->unreachable(target);
  discard();
  apart = false;
  return fillIn(folderOf(target)) && move(target, replace);
}

// Another user who may write into the folder can rename a file of their own
// over the finished temporary, or over the target just after the move; the
// name is looked at before the move and after it, against the handle's own
// stamp, so that such a file is never taken for the copy.
bool PlacedCopy::move(const std::string& target, bool replace) {
  if (!holdsOwn(temporary)) return false;
  const DWORD flags = (replace ? MOVEFILE_REPLACE_EXISTING : 0) | (durable ? MOVEFILE_WRITE_THROUGH : 0);
  if (MoveFileExA(temporary.c_str(), target.c_str(), flags) == 0) return false;
  const bool own = holdsOwn(target);
  const DWORD error = GetLastError();
  release();
  SetLastError(error);
  return own;
}

bool PlacedCopy::copy(const std::string& target, bool failIfExists) const {
  if (!told) return CopyFileA(source.c_str(), target.c_str(), failIfExists ? TRUE : FALSE) != 0;
  return CopyFileExA(source.c_str(), target.c_str(), toldProgress, const_cast<Progress*>(&told), nullptr,
                     failIfExists ? COPY_FILE_FAIL_IF_EXISTS : 0) != 0;
}

namespace {

// A name of the platform's copy: the prefix, a process id as readHex reads
// it, "-", and a number of up to 16 such digits. The process id, or 0.
DWORD platformCopyProcessOf(const WIN32_FIND_DATAA& entry) {
  if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 0;
  const std::size_t prefixLength = std::strlen(platformCopyTemporaryPrefix);
  if (prefixLength == 0 || std::strncmp(entry.cFileName, platformCopyTemporaryPrefix, prefixLength) != 0) return 0;
  const char* rest = entry.cFileName + prefixLength;
  DWORD id = 0;
  if (!readHex(rest, id) || *rest++ != '-') return 0;
  std::size_t digits = 0;
  while (isLowerHex(rest[digits])) ++digits;
  if (digits == 0 || digits > 16 || (digits > 1 && rest[0] == '0') || rest[digits] != '\0') return 0;
  return id;
}

}  // namespace

bool PlacedCopy::provesTemporaries(const std::string& folder) {
  if (*platformCopyTemporaryPrefix == '\0') return true;
  HANDLE opened = CreateFileA(folder.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return true;
  DWORD flags = 0;
  const bool asked = GetVolumeInformationByHandleW(opened, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) != 0;
  CloseHandle(opened);
  return !asked || (flags & FILE_SUPPORTS_EXTENDED_ATTRIBUTES) != 0;
}

void PlacedCopy::addUnproven(const std::string& folder, std::vector<std::string>& paths) {
  if (*platformCopyTemporaryPrefix == '\0') return;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((folder + platformCopyTemporaryPrefix + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const DWORD id = platformCopyProcessOf(entry);
    if (id != 0 && !mayStillRun(id)) paths.push_back(folder + entry.cFileName);
  } while (FindNextFileA(search, &entry) != 0);
  FindClose(search);
}

void PlacedCopy::removeStale(const std::string& folder,
                             const std::function<bool(const std::string& path)>& isListedSource) {
  removeLeftovers(folder, isListedSource, true);
}
