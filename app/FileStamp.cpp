#include "app/FileStamp.h"

FileStamp fileStampOf(const BY_HANDLE_FILE_INFORMATION& info) {
  FileStamp stamp;
  stamp.identity = FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  stamp.size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  stamp.lastWrite = info.ftLastWriteTime;
  return stamp;
}

bool readFileStamp(const std::string& path, FileStamp& stamp) {
  // Asking for the attributes only needs no read access, and sharing every
  // way disturbs no program that has the file open.
  HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const BOOL read = GetFileInformationByHandle(file, &info);
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (read == FALSE) {
    SetLastError(error);
    return false;
  }
  stamp = fileStampOf(info);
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
