#include "app/CheckedDelete.h"

#include <vector>

namespace {

const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What a check of the open file found.
enum class Check { same, changed, failed };

std::string withBackslashes(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// The handle's name now, without the volume, so that a folder mounted without
// a drive letter has one too.
bool finalPathOf(HANDLE file, std::string& path) {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_NONE;
    const DWORD length = GetFinalPathNameByHandleA(file, buffer.data(), static_cast<DWORD>(buffer.size()), flags);
    if (length == 0) return false;
    if (length < buffer.size()) {
      path = withBackslashes(std::string(buffer.data(), length));
      return true;
    }
    // Documented as the size with the terminator; Wine gives it without.
    buffer.resize(length + 1);
  }
}

// The final name of the folder that holds `source`, with the source's last
// component after it.
bool finalPathOfParent(const std::string& source, std::string& path, DWORD& error) {
  const std::size_t cut = source.find_last_of("\\/");
  std::string folder = cut == std::string::npos ? "." : source.substr(0, cut == 0 ? 1 : cut);
  // "C:" alone would be the current folder of drive C.
  if (folder.back() == ':') folder += '\\';
  if (!finalFolderPath(folder, path)) {
    error = GetLastError();
    return false;
  }
  if (path.empty() || path.back() != '\\') path += '\\';
  path += cut == std::string::npos ? source : source.substr(cut + 1);
  return true;
}

// Whether the handle's file is the entry the source names: its final name is
// its folder's final name and the source's last component, or, for a source
// relative to `within` (a folder's final name), that and the source. A link
// that was followed when it was opened has the final name of what it points
// to, and a file renamed away since the open has its new one. Both names are
// compared as the file system spells them, so a file is kept rather than
// deleted through a name that merely looks like its own.
Check checkName(HANDLE file, const std::string& source, const std::string& within, DWORD& error) {
  std::string expected;
  std::string filePath;
  if (!within.empty()) {
    expected = within + (within.back() == '\\' ? "" : "\\") + withBackslashes(source);
  } else if (!finalPathOfParent(source, expected, error)) {
    return Check::failed;
  }
  if (!finalPathOf(file, filePath)) {
    error = GetLastError();
    return Check::failed;
  }
  error = 0;
  return filePath == expected ? Check::same : Check::changed;
}

// The handle holds the copied file, unchanged; or a link to it, opened as
// itself, which is another file with an index of its own, so what it leads
// to is stamped by name instead. The name may lead elsewhere a moment later,
// but only the link goes then, and no file's bytes go with it.
Check checkStamp(const FileStamp& now, DWORD attributes, const std::string& source, const FileStamp& before) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Check::changed;
  if (now.unchangedSince(before)) return Check::same;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return Check::changed;
  FileStamp target;
  return readFileStamp(source, target) && target.unchangedSince(before) ? Check::same : Check::changed;
}

bool setAttributes(HANDLE file, DWORD attributes) {
  FILE_BASIC_INFO basic = {};  // times of 0 stay as they are
  basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof(basic)) != FALSE;
}

bool markForDeletion(HANDLE file) {
  FILE_DISPOSITION_INFO disposition = {};
  disposition.DeleteFile = TRUE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

// Windows deletes the file when the handle closes. A read-only file refuses
// with ERROR_ACCESS_DENIED until the attribute is cleared.
CheckedDelete deleteThrough(HANDLE file, DWORD attributes, DWORD& error) {
  if (markForDeletion(file)) return CheckedDelete::deleted;
  error = GetLastError();
  // The POSIX layer says so when the name no longer holds the handle's file.
  if (error == ERROR_FILE_NOT_FOUND) {
    error = 0;
    return CheckedDelete::changed;
  }
  if (error != ERROR_ACCESS_DENIED || (attributes & FILE_ATTRIBUTE_READONLY) == 0) return CheckedDelete::failed;
  // Only the attributes a program may set go back in; the others describe the file.
  const DWORD settable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                         FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY;
  const DWORD kept = attributes & settable;
  if (!setAttributes(file, kept & ~FILE_ATTRIBUTE_READONLY)) {
    error = GetLastError();
    return CheckedDelete::failed;
  }
  if (markForDeletion(file)) {
    error = 0;
    return CheckedDelete::deleted;
  }
  error = GetLastError();
  setAttributes(file, kept);
  return CheckedDelete::failed;
}

// The handle, or why there is none: a name that leads nowhere any more has
// lost the file that was copied.
HANDLE openForDeletion(const std::string& source, CheckedDelete& verdict, DWORD& error) {
  HANDLE file = CreateFileA(source.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, shareAll, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file != INVALID_HANDLE_VALUE) return file;
  error = GetLastError();
  const bool gone = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  verdict = gone ? CheckedDelete::changed : CheckedDelete::failed;
  if (gone) error = 0;
  return INVALID_HANDLE_VALUE;
}

CheckedDelete checkAndDelete(HANDLE file, const std::string& source, const FileStamp& before,
                             const std::string& within, DWORD& error) {
  FileStamp now;
  DWORD attributes = 0;
  if (!readHandleStamp(file, now, &attributes)) {
    error = GetLastError();
    return CheckedDelete::failed;
  }
  Check check = checkStamp(now, attributes, source, before);
  if (check == Check::same) check = checkName(file, source, within, error);
  if (check == Check::changed) return CheckedDelete::changed;
  if (check == Check::failed) return CheckedDelete::failed;
  return deleteThrough(file, attributes, error);
}

}  // namespace

bool finalFolderPath(const std::string& folder, std::string& path) {
  HANDLE handle = CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool named = finalPathOf(handle, path);
  const DWORD error = GetLastError();
  CloseHandle(handle);
  SetLastError(error);
  return named;
}

CheckedDelete deleteIfUnchanged(const std::string& source, const FileStamp& before, DWORD& error,
                                const std::string& within) {
  error = 0;
  CheckedDelete verdict = CheckedDelete::failed;
  HANDLE file = openForDeletion(source, verdict, error);
  if (file == INVALID_HANDLE_VALUE) return verdict;
  verdict = checkAndDelete(file, source, before, within, error);
  CloseHandle(file);
  return verdict;
}
