// Where the time of placing one copy through a held temporary goes: the
// same Win32 calls PlacedCopy makes for a small file, in a folder of
// temporaries of its own, with one step left out or made cheaper at a time,
// each against the whole sequence in the same round. A way that leaves a
// step out gives up what that step guarantees: this only says what each
// costs.
//
//   placement_steps FOLDER [files [rounds]]
//
// FOLDER is made and removed again. Prints, for each way, the median round
// in microseconds a file and the medians of its per-round ratios to
// "before" and "now".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/SmallFiles.h"
#include "platform/win32.h"

namespace {

// The queries of one look, as a set of these.
constexpr int idInfo = 1;      // FileIdInfo
constexpr int handleInfo = 2;  // GetFileInformationByHandle
constexpr int basicInfo = 4;   // FileBasicInfo
constexpr int sizeOnly = 8;    // FileStandardInfo
constexpr int handleStamp = idInfo | handleInfo | basicInfo;  // a stamp as it was read first
constexpr int stamp = idInfo | basicInfo | sizeOnly;            // as it is read now
constexpr int none = -1;

struct Way {
  const char* name;
  bool ownLoop;      // our read and write loop; else CopyFileA to the name, then an open of it
  bool setTime;      // SetFileTime on the written file
  bool findsEnd;     // a second read that finds the end; else the short first read tells it
  int writtenReads;  // queries of the written file
  int heldReads;     // queries of the second handle, opened by name, or none for no second handle
  int beforeReads;   // queries of the look by name before the move, or none for no look
  int afterReads;    // queries of the look by name after the move, or none for no look
};

// The first two are the placement before and after its stamps were cut; the
// others leave one step of the second out.
const Way allWays[] = {
    {"before", true, true, true, handleStamp, handleStamp, handleStamp, handleStamp},
    {"now", true, true, false, stamp, idInfo, stamp, stamp},
    {"no-looks", true, true, false, stamp, idInfo, none, none},
    {"no-held", true, true, false, stamp, none, stamp, stamp},
    {"no-time", true, false, false, stamp, idInfo, stamp, stamp},
    {"copyfile", false, true, false, stamp, idInfo, stamp, stamp},  // CopyFileA, then an open for writing
    {"bare", true, false, false, 0, none, none, none},              // the copy and the move alone
};
constexpr int wayCount = sizeof allWays / sizeof allWays[0];

bool query(HANDLE file, int reads) {
  BY_HANDLE_FILE_INFORMATION info;
  FILE_ID_INFO id;
  FILE_BASIC_INFO basic;
  FILE_STANDARD_INFO standard;
  if ((reads & idInfo) != 0 && GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id) == 0) return false;
  if ((reads & handleInfo) != 0 && GetFileInformationByHandle(file, &info) == 0) return false;
  if ((reads & basicInfo) != 0 && GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) == 0) {
    return false;
  }
  if ((reads & sizeOnly) != 0 &&
      GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) == 0) {
    return false;
  }
  return true;
}

bool look(const std::string& name, int reads) {
  if (reads == none) return true;
  HANDLE file = CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool read = query(file, reads);
  CloseHandle(file);
  return read;
}

bool place(const Way& way, const std::string& source, const std::string& temporary, const std::string& target) {
  HANDLE from = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (from == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION original;
  bool done = GetFileInformationByHandle(from, &original) != 0;
  HANDLE out = INVALID_HANDLE_VALUE;
  if (done && way.ownLoop) {
    out = CreateFileA(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    char buffer[1025];
    DWORD read = 0;
    DWORD written = 0;
    done = out != INVALID_HANDLE_VALUE && ReadFile(from, buffer, sizeof buffer, &read, nullptr) != 0 &&
           WriteFile(out, buffer, read, &written, nullptr) != 0 &&
           (!way.findsEnd || ReadFile(from, buffer, sizeof buffer, &read, nullptr) != 0);
  } else if (done) {
    done = CopyFileA(source.c_str(), temporary.c_str(), TRUE) != 0;
    if (done) {
      out = CreateFileA(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, 0, nullptr);
      done = out != INVALID_HANDLE_VALUE;
    }
  }
  CloseHandle(from);
  done = done && (!way.setTime || SetFileTime(out, nullptr, nullptr, &original.ftLastWriteTime) != 0) &&
         query(out, way.writtenReads);
  HANDLE held = INVALID_HANDLE_VALUE;
  if (done && way.heldReads != none) {
    held = CreateFileA(temporary.c_str(), FILE_READ_ATTRIBUTES | DELETE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    done = held != INVALID_HANDLE_VALUE && query(held, way.heldReads);
  }
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  done = done && look(temporary, way.beforeReads) && MoveFileExA(temporary.c_str(), target.c_str(), 0) != 0 &&
         look(target, way.afterReads);
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  return done;
}

// One round into an empty `targets` folder; microseconds a file, or a negative value on a failed call.
double round(const Way& way, const std::vector<std::string>& sources, const std::string& targets) {
  const std::vector<std::string> names = smallFileNames(targets, static_cast<int>(sources.size()));
  const std::string aside = targets + "\\~kelvane-bench-aside";
  if (CreateDirectoryA(targets.c_str(), nullptr) == 0 || CreateDirectoryA(aside.c_str(), nullptr) == 0) return -1;
  const std::string temporary = aside + "\\~kelvane-bench.tmp";
  bool failed = false;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < sources.size() && !failed; ++i) failed = !place(way, sources[i], temporary, names[i]);
  const auto stop = std::chrono::steady_clock::now();
  removeSmallFiles(aside);
  removeSmallFiles(targets);
  if (failed) return -1;
  return std::chrono::duration<double, std::micro>(stop - start).count() / static_cast<double>(sources.size());
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: placement_steps FOLDER [files [rounds]]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int files = argc > 2 ? std::atoi(argv[2]) : 300;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  if (files <= 0 || rounds <= 0) return 2;
  const std::string sources = folder + "\\sources";
  const std::string targets = folder + "\\targets";
  if (CreateDirectoryA(folder.c_str(), nullptr) == 0 || !makeSmallFiles(sources, files, 1024)) {
    std::fprintf(stderr, "placement_steps: cannot make the files in %s (error %lu)\n", folder.c_str(),
                 static_cast<unsigned long>(GetLastError()));
    removeSmallFiles(sources);
    RemoveDirectoryA(folder.c_str());
    return 1;
  }
  const std::vector<std::string> names = smallFileNames(sources, files);
  std::vector<double> times[wayCount];
  std::vector<double> ratios[wayCount];
  std::vector<double> toNow[wayCount];
  int status = 0;
  for (int r = 0; r < rounds && status == 0; ++r) {
    double round_[wayCount];
    // Every other round runs the ways in the reverse order.
    for (int k = 0; k < wayCount && status == 0; ++k) {
      const int w = r % 2 == 0 ? k : wayCount - 1 - k;
      round_[w] = round(allWays[w], names, targets);
      if (round_[w] < 0) {
        std::fprintf(stderr, "placement_steps %s: a call failed (error %lu)\n", allWays[w].name,
                     static_cast<unsigned long>(GetLastError()));
        status = 1;
      }
    }
    if (status != 0) break;
    for (int w = 0; w < wayCount; ++w) {
      times[w].push_back(round_[w]);
      ratios[w].push_back(round_[w] / round_[0]);
      toNow[w].push_back(round_[w] / round_[1]);
    }
  }
  removeSmallFiles(sources);
  RemoveDirectoryA(folder.c_str());
  if (status != 0) return status;
  for (int w = 0; w < wayCount; ++w) {
    std::printf("placement_steps %-8s: %d files of 1 KiB, %d rounds, median %.1f us a file, "
                "%.2f of before, %.2f of now\n",
                allWays[w].name, files, rounds, median(times[w]), median(ratios[w]), median(toNow[w]));
  }
  return 0;
}
