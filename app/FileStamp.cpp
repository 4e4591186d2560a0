#include "app/FileStamp.h"

namespace {

ULONGLONG littleEndian(const BYTE* bytes) {
  ULONGLONG value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// Windows before 8 and some volumes know no FileIdInfo; the 64-bit index
// is then what the volume has.
bool readIdInfo(HANDLE file, FileIdentity& identity) {
  FILE_ID_INFO id;
  if (GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id) == FALSE) return false;
  identity = FileIdentity{id.VolumeSerialNumber, littleEndian(id.FileId.Identifier),
                          littleEndian(id.FileId.Identifier + 8)};
  return true;
}

FileIdentity indexIdentity(const BY_HANDLE_FILE_INFORMATION& info) {
  const ULONGLONG index = (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return FileIdentity{info.dwVolumeSerialNumber, index, 0};
}

}  // namespace

// Under Wine GetFileInformationByHandle is by far the dearest of the
// queries (the four a placed copy made were near half the cost of placing a
// small one), so a stamp is read from the classes that give each part alone,
// and the handle information only where the volume has no FileIdInfo.
bool readHandleStamp(HANDLE file, FileStamp& stamp, DWORD* attributes) {
  FILE_BASIC_INFO basic;
  FILE_STANDARD_INFO standard;
  if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) == FALSE ||
      GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) == FALSE) {
    return false;
  }
  FileStamp read;
  if (!readIdInfo(file, read.identity)) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(file, &info) == FALSE) return false;
    read.identity = indexIdentity(info);
  }
  read.size = static_cast<ULONGLONG>(standard.EndOfFile.QuadPart);
  const ULONGLONG lastWrite = static_cast<ULONGLONG>(basic.LastWriteTime.QuadPart);
  read.lastWrite = FILETIME{static_cast<DWORD>(lastWrite & 0xFFFFFFFFu), static_cast<DWORD>(lastWrite >> 32)};
  read.changed = basic.ChangeTime.QuadPart;
  stamp = read;
  if (attributes != nullptr) *attributes = basic.FileAttributes;
  return true;
}

bool readHandleIdentity(HANDLE file, FileIdentity& identity) {
  if (readIdInfo(file, identity)) return true;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(file, &info) == FALSE) return false;
  identity = indexIdentity(info);
  return true;
}

HANDLE openForStamp(const std::string& path) {
  // Asking for the attributes only needs no read access, and sharing every
  // way disturbs no program that has the file open.
  return CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool readFileStamp(const std::string& path, FileStamp& stamp) {
  HANDLE file = openForStamp(path);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool read = readHandleStamp(file, stamp);
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!read) {
    SetLastError(error);
    return false;
  }
  return true;
}

namespace {

ULONGLONG ticksOf(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

constexpr ULONGLONG coarsestStep = 10000000ULL * 2;  // 100 ns ticks
constexpr ULONGLONG finestCoarseStep = 100000ULL;

}  // namespace

bool keepsWriteTimeOf(const FILETIME& copy, const FILETIME& source) {
  const ULONGLONG kept = ticksOf(copy);
  const ULONGLONG given = ticksOf(source);
  if (kept == given) return true;
  const ULONGLONG apart = kept > given ? kept - given : given - kept;
  return kept % finestCoarseStep == 0 && apart < coarsestStep;
}
