#include "app/Temporaries.h"

#include <atomic>
#include <cstdint>

#include "app/FolderChain.h"
#include "platform/text/TemporaryName.h"
#include "platform/win32.h"

namespace {

// A file's temporary always carries its number; a job's folder carries one
// only where its plain name was taken.
constexpr TemporaryNameForm fileForm = {"~kelvane-", ".tmp", 8, false};
constexpr TemporaryNameForm folderForm = {"~kelvane-", ".tmp", 8, true};

// How many names a job tries for its folder before its temporaries go beside their targets.
constexpr unsigned jobFolderAttempts = 16;

std::uint32_t thisProcess() { return static_cast<std::uint32_t>(GetCurrentProcessId()); }

// The folder of this process's temporaries in `destination`: the plain name
// first, then the same with a number, as a file's temporary is named.
std::string jobFolderIn(const std::string& destination, unsigned attempt) {
  if (attempt == 0) return destination + temporaryNameOf(folderForm, thisProcess());
  return destination + temporaryNameOf(folderForm, thisProcess(), attempt);
}

// The process id in a file's name of newTemporaryIn, or in a folder's name of
// jobFolderIn (with or without its number), or 0. The platform's mask also
// matches short names and other cases; only the exact long name counts. A
// link is never a job's folder.
DWORD processOf(const WIN32_FIND_DATAA& entry, bool folder) {
  const DWORD attributes = entry.dwFileAttributes;
  if (((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folder) return 0;
  if (folder && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return 0;
  return processInTemporaryName(entry.cFileName, folder ? folderForm : fileForm);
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
  HANDLE search = FindFirstFileA((folder + fileForm.prefix + "*" + fileForm.suffix).c_str(), &entry);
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

}  // namespace

// Unique within the process by the counter, and across processes by the id.
std::string newTemporaryIn(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  return folder + temporaryNameOf(fileForm, thisProcess(), counter.fetch_add(1));
}

void JobFolder::close() {
  if (made) RemoveDirectoryA(folder.substr(0, folder.size() - 1).c_str());
  made = false;
  folder.clear();
}

// Only a folder that this job made itself holds its temporaries: one found
// under the name, whoever made it (an earlier job of the same process id, or
// another user planting names for the ids to come), may be written into by
// others, so the job takes the next name and leaves that one as it is.
std::string JobFolder::folderFor(const std::string& target) {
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

void JobFolder::unreachable(const std::string& target) { elsewhere.insert(folderOf(target)); }

void StaleTemporaries::remove(const std::string& folder,
                              const std::function<bool(const std::string& path)>& isListedSource) {
  removeLeftovers(folder, isListedSource, true);
}

bool StaleTemporaries::provesTemporaries(const std::string& folder) {
  if (*platformCopyTemporaryPrefix == '\0') return true;
  HANDLE opened = CreateFileA(folder.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return true;
  DWORD flags = 0;
  const bool asked = GetVolumeInformationByHandleW(opened, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) != 0;
  CloseHandle(opened);
  return !asked || (flags & FILE_SUPPORTS_EXTENDED_ATTRIBUTES) != 0;
}

// The platform's mask matches short names too; only a file of the exact form counts.
void StaleTemporaries::addUnproven(const std::string& folder, std::vector<std::string>& paths) {
  if (*platformCopyTemporaryPrefix == '\0') return;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((folder + platformCopyTemporaryPrefix + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    const DWORD id = processInTemporaryName(entry.cFileName, platformCopyTemporaryForm);
    if (id != 0 && !mayStillRun(id)) paths.push_back(folder + entry.cFileName);
  } while (FindNextFileA(search, &entry) != 0);
  FindClose(search);
}
