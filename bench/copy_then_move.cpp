// What placing a copy through a temporary costs against copying straight to
// the name: CopyFileA to a temporary name in the target's folder, then
// MoveFileExA to the final name ("temporary"), against the temporary in a
// folder of its own inside the target folder, which never holds more than
// that one name ("apart"), against one CopyFileA to the final name
// ("direct"), and against the job's own PlacedCopy, with its folder of
// temporaries made and removed in the round ("placed": natively a direct
// copy). Under Wine every name that is not there costs a read of its whole
// folder (the file system is searched without regard to case), so a
// temporary among the copies pays twice what a direct copy does, and more
// with every copy in the folder. The four alternate round by round on the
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

#include "app/PlacedCopy.h"
#include "bench/SmallFiles.h"
#include "platform/win32.h"

namespace {

bool copyThroughTemporary(const std::string& from, const std::string& temporary, const std::string& to) {
  return CopyFileA(from.c_str(), temporary.c_str(), TRUE) != 0 && MoveFileExA(temporary.c_str(), to.c_str(), 0) != 0;
}

bool placeCopy(const std::string& from, const std::string& to, PlacedCopy::Temporaries& temporaries) {
  PlacedCopy copy(false, {}, &temporaries);
  return copy.fill(from, to) && copy.place(to, false);
}

enum class Way { temporary, apart, direct, placed };
const char* const wayNames[] = {"temporary", "apart", "direct", "placed"};
constexpr int ways = 4;

// One round into an empty `targets` folder; microseconds a file, or a negative value on a failed call.
double round(const std::vector<std::string>& sources, const std::string& targets, Way way) {
  const std::vector<std::string> names = smallFileNames(targets, static_cast<int>(sources.size()));
  const std::string aside = targets + "\\~kelvane-bench-aside";
  if (CreateDirectoryA(targets.c_str(), nullptr) == 0) return -1;
  if (way == Way::apart && CreateDirectoryA(aside.c_str(), nullptr) == 0) return -1;
  const std::string temporary = (way == Way::apart ? aside : targets) + "\\~kelvane-bench.tmp";
  bool failed = false;
  const auto start = std::chrono::steady_clock::now();
  {
    PlacedCopy::Temporaries temporaries(targets + "\\");
    for (std::size_t i = 0; i < sources.size() && !failed; ++i) {
      if (way == Way::direct) {
        failed = CopyFileA(sources[i].c_str(), names[i].c_str(), TRUE) == 0;
      } else if (way == Way::placed) {
        failed = !placeCopy(sources[i], names[i], temporaries);
      } else {
        failed = !copyThroughTemporary(sources[i], temporary, names[i]);
      }
    }
  }
  const auto stop = std::chrono::steady_clock::now();
  if (way == Way::apart) removeSmallFiles(aside);
  removeSmallFiles(targets);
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
  if (CreateDirectoryA(folder.c_str(), nullptr) == 0 || !makeSmallFiles(sources, files, 1024)) {
    std::fprintf(stderr, "copy_then_move: cannot make the files in %s (error %lu)\n", folder.c_str(),
                 static_cast<unsigned long>(GetLastError()));
    removeSmallFiles(sources);
    RemoveDirectoryA(folder.c_str());
    return 1;
  }
  const std::vector<std::string> names = smallFileNames(sources, files);
  std::vector<double> times[ways];
  int status = 0;
  for (int r = 0; r < rounds && status == 0; ++r) {
    for (Way way : {Way::temporary, Way::apart, Way::direct, Way::placed}) {
      const double time = round(names, targets, way);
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
  for (int way = 0; way < ways; ++way) print(wayNames[way], times[way], files);
  return 0;
}
