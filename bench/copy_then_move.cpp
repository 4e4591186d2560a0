// What the job's way of placing a copy costs against copying straight to
// the name: CopyFileA to a temporary name in the target's folder, then
// MoveFileExA to the final name ("temporary"), against the temporary in a
// folder of its own beside the target folder, which never holds more than
// that one name ("apart"), and against one CopyFileA to the final name
// ("direct"). Under Wine every name that is not there costs a read of its
// whole folder (the file system is searched without regard to case), so a
// temporary among the copies pays twice what a direct copy does, and more
// with every copy in the folder. The three alternate round by round on the
// same files; each round starts from an empty target folder.
//
//   copy_then_move FOLDER [files [rounds]]
//
// FOLDER is made and removed again. Prints the best and median round of
// each in microseconds a file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/SmallFiles.h"
#include "platform/win32.h"

namespace {

bool copyThroughTemporary(const std::string& from, const std::string& temporary, const std::string& to) {
  return CopyFileA(from.c_str(), temporary.c_str(), TRUE) != 0 && MoveFileExA(temporary.c_str(), to.c_str(), 0) != 0;
}

enum class Way { temporary, apart, direct };
const char* const wayNames[] = {"temporary", "apart", "direct"};

// One round into an empty `targets` folder; microseconds a file, or a negative value on a failed call.
double round(const std::vector<std::string>& sources, const std::string& targets, const std::string& aside, Way way) {
  const std::vector<std::string> names = smallFileNames(targets, static_cast<int>(sources.size()));
  if (CreateDirectoryA(targets.c_str(), nullptr) == 0 || CreateDirectoryA(aside.c_str(), nullptr) == 0) return -1;
  const std::string temporary = (way == Way::apart ? aside : targets) + "\\~kelvane-bench.tmp";
  bool failed = false;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < sources.size() && !failed; ++i) {
    failed = way == Way::direct ? CopyFileA(sources[i].c_str(), names[i].c_str(), TRUE) == 0
                                : !copyThroughTemporary(sources[i], temporary, names[i]);
  }
  const auto stop = std::chrono::steady_clock::now();
  removeSmallFiles(targets);
  removeSmallFiles(aside);
  if (failed) return -1;
  return std::chrono::duration<double, std::micro>(stop - start).count() / static_cast<double>(sources.size());
}

void print(const char* name, std::vector<double> times, int files) {
  std::sort(times.begin(), times.end());
  std::printf("copy_then_move %-9s: %d files of 1 KiB, best %.1f us a file, median %.1f us a file\n", name, files,
              times.front(), times[times.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: copy_then_move FOLDER [files [rounds]]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int files = argc > 2 ? std::atoi(argv[2]) : 2000;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
  if (files <= 0 || rounds <= 0) return 2;
  const std::string sources = folder + "\\sources";
  const std::string targets = folder + "\\targets";
  const std::string aside = folder + "\\aside";
  if (CreateDirectoryA(folder.c_str(), nullptr) == 0 || !makeSmallFiles(sources, files, 1024)) {
    std::fprintf(stderr, "copy_then_move: cannot make the files in %s (error %lu)\n", folder.c_str(),
                 static_cast<unsigned long>(GetLastError()));
    removeSmallFiles(sources);
    RemoveDirectoryA(folder.c_str());
    return 1;
  }
  const std::vector<std::string> names = smallFileNames(sources, files);
  std::vector<double> times[3];
  int status = 0;
  for (int r = 0; r < rounds && status == 0; ++r) {
    for (Way way : {Way::temporary, Way::apart, Way::direct}) {
      const double time = round(names, targets, aside, way);
      if (time < 0) {
        std::fprintf(stderr, "copy_then_move: a copy failed (error %lu)\n", static_cast<unsigned long>(GetLastError()));
        status = 1;
        break;
      }
      times[static_cast<int>(way)].push_back(time);
    }
  }
  removeSmallFiles(sources);
  RemoveDirectoryA(folder.c_str());
  if (status != 0) return status;
  for (int way = 0; way < 3; ++way) print(wayNames[way], times[way], files);
  return 0;
}
