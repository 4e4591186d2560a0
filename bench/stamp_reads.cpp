// What one stamp read of the job costs: CreateFileA for the attributes only,
// GetFileInformationByHandle, the change time (FileBasicInfo), the 128-bit id
// (FileIdInfo) and CloseHandle, as readFileStamp does for each source and
// each placed copy when sources are deleted.
//
//   stamp_reads FOLDER [files [rounds]]
//
// FOLDER is made and removed again. Prints the best and median round in
// microseconds a file (one read).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/SmallFiles.h"
#include "platform/win32.h"

namespace {

bool readStamp(const std::string& name, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE file = CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILE_BASIC_INFO basic;
  FILE_ID_INFO id;
  const BOOL read = GetFileInformationByHandle(file, &info) &&
                    GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) &&
                    GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id);
  CloseHandle(file);
  return read != FALSE;
}

// Microseconds a file, or a negative value on a failed read.
double round(const std::vector<std::string>& names) {
  BY_HANDLE_FILE_INFORMATION info;
  DWORD sizes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& name : names) {
    if (!readStamp(name, info)) return -1;
    sizes += info.nFileSizeLow;
  }
  const auto stop = std::chrono::steady_clock::now();
  if (sizes != 1024u * names.size()) return -1;
  return std::chrono::duration<double, std::micro>(stop - start).count() / static_cast<double>(names.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: stamp_reads FOLDER [files [rounds]]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int files = argc > 2 ? std::atoi(argv[2]) : 2000;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
  if (files <= 0 || rounds <= 0) return 2;
  if (!makeSmallFiles(folder, files, 1024)) {
    std::fprintf(stderr, "stamp_reads: cannot make the files in %s (error %lu)\n", folder.c_str(),
                 static_cast<unsigned long>(GetLastError()));
    removeSmallFiles(folder);
    return 1;
  }
  const std::vector<std::string> names = smallFileNames(folder, files);
  std::vector<double> times;
  for (int r = 0; r < rounds; ++r) {
    const double time = round(names);
    if (time < 0) {
      std::fprintf(stderr, "stamp_reads: a read failed (error %lu)\n", static_cast<unsigned long>(GetLastError()));
      removeSmallFiles(folder);
      return 1;
    }
    times.push_back(time);
  }
  removeSmallFiles(folder);
  std::sort(times.begin(), times.end());
  std::printf("stamp_reads: %d files, best %.1f us a file, median %.1f us a file\n", files, times.front(),
              times[times.size() / 2]);
  return 0;
}
