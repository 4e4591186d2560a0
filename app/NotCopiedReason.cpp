#include "app/NotCopiedReason.h"

namespace {

// What a system says for a name it cannot take: Windows ERROR_FILENAME_EXCED_RANGE
// or ERROR_INVALID_NAME; the file system below may also turn it into "not found".
bool mayMeanNameTooLong(DWORD error) {
  return error == ERROR_FILENAME_EXCED_RANGE || error == ERROR_INVALID_NAME || error == ERROR_FILE_NOT_FOUND ||
         error == ERROR_PATH_NOT_FOUND;
}

// A UTF-8 lead byte of four starts a character outside the basic plane, two UTF-16 units.
std::size_t utf16Units(unsigned char byte) {
  if ((byte & 0xC0) == 0x80) return 0;
  return (byte & 0xF8) == 0xF0 ? 2 : 1;
}

// Whether the source opens as something else than a file on a disk. Wine
// lists a FIFO as a plain file, says nothing of it to GetFileAttributesA,
// and fails its copy as an invalid parameter; opened for its attributes
// alone, which never waits for a writer, it is a pipe.
bool isNotADiskFile(const std::string& source) {
  HANDLE file = CreateFileA(source.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  return type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}

}  // namespace

bool isJobResourceError(DWORD error) {
  return error == ERROR_TOO_MANY_OPEN_FILES || error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY;
}

bool hasOverlongPart(const std::string& path) {
  std::size_t bytes = 0;
  std::size_t units = 0;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      bytes = units = 0;
      continue;
    }
    ++bytes;
    units += utf16Units(static_cast<unsigned char>(c));
    if (bytes > longestEntryName || units > longestEntryName) return true;
  }
  return false;
}

DWORD whyNotCopied(const std::string& source, const std::string& target, DWORD error) {
  const DWORD sourceAttributes = GetFileAttributesA(source.c_str());
  if (sourceAttributes != INVALID_FILE_ATTRIBUTES && (sourceAttributes & FILE_ATTRIBUTE_DEVICE) != 0) {
    return ERROR_SOURCE_NOT_A_FILE;
  }
  if (isNotADiskFile(source)) return ERROR_SOURCE_NOT_A_FILE;
  if (error == ERROR_FILENAME_EXCED_RANGE || (mayMeanNameTooLong(error) && hasOverlongPart(target))) {
    return ERROR_TARGET_NAME_TOO_LONG;
  }
  const DWORD targetAttributes = GetFileAttributesA(target.c_str());
  if (targetAttributes == INVALID_FILE_ATTRIBUTES) return error;
  if ((targetAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ERROR_FOLDER_IN_THE_WAY;
  if ((targetAttributes & FILE_ATTRIBUTE_READONLY) != 0) return ERROR_READ_ONLY_TARGET;
  return error;
}
