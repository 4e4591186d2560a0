#include "app/FileStamp.h"

namespace {

ULONGLONG littleEndian(const BYTE* bytes) {
  ULONGLONG value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

}  // namespace

bool readHandleStamp(HANDLE file, FileStamp& stamp, DWORD* attributes) {
  BY_HANDLE_FILE_INFORMATION info;
  FILE_BASIC_INFO basic;
  if (GetFileInformationByHandle(file, &info) == FALSE ||
      GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) == FALSE) {
    return false;
  }
  FileStamp read;
  FILE_ID_INFO id;
  // Windows before 8 and some volumes know no FileIdInfo; the 64-bit index
  // is then what the volume has.
  if (GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id) != FALSE) {
    read.identity = FileIdentity{id.VolumeSerialNumber, littleEndian(id.FileId.Identifier),
                                 littleEndian(id.FileId.Identifier + 8)};
  } else {
    read.identity = FileIdentity{info.dwVolumeSerialNumber,
                                 (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, 0};
  }
  read.size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  read.lastWrite = info.ftLastWriteTime;
  read.changed = basic.ChangeTime.QuadPart;
  stamp = read;
  if (attributes != nullptr) *attributes = info.dwFileAttributes;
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
