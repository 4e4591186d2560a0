// What "Delete source files" costs: the real job, headless, moves N small
// files (a thousand to a folder, flattened with ".") against the floor move
// (bench/copy_floor.c with "move": each file copied whole as the job copies
// it, one syncfs, then each source unlinked) and against the checked floor
// move ("checked": the same with the checks a move must make, one statx for
// each of the source's stamp before its copy, the copy's after it is placed
// and after the sync, and the source name's before its unlink), and copies
// them as a plain copy for comparison. The job's deletions wait until their
// copies are on stable storage, as the floors' do. The four take turns in a
// rotating order; every run starts from fresh sources and a fresh destination
// made outside the timing. It prints each run, the medians, and the median
// ratios of the rounds: job move/checked floor move, the goal, named by the
// file system ("move@ext4"), and job move/floor move and job move/job copy,
// for information.
//
//   build/native/bench/bench_move_job [files [rounds [folder]]]
//
// The folder (default: the temporary folder) chooses the file system: the
// cost of durability shows on a disk, not on tmpfs.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench/BenchJob.h"
#include "framework/EntryPoint.h"
#include "platform/win32.h"

// The program's static objects come with app/program/Kelvane.cpp, built in.

namespace fs = std::filesystem;

namespace {

bool emptied(const fs::path& source) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file()) {
      std::fprintf(stderr, "bench_move_job: %s was not deleted\n", it->path().c_str());
      return false;
    }
  }
  return !ec;
}

enum class Way { jobCopy, jobMove, floorMove, checkedFloorMove };
constexpr Way ways[] = {Way::jobCopy, Way::jobMove, Way::floorMove, Way::checkedFloorMove};
constexpr int wayCount = 4;
const char* const wayNames[] = {"job copy", "job move", "floor move", "checked"};

// copy_floor's move ("move" or "checked"), as a child process; its seconds, or -1.
double floorMove(const std::string& floorProgram, const char* mode, const fs::path& source,
                 const fs::path& destination) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execl(floorProgram.c_str(), floorProgram.c_str(), source.c_str(), destination.c_str(), ".", mode,
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One run on fresh sources; its seconds, or -1.
double timedRun(const fs::path& top, int round, Way way, int files, const std::string& floorProgram) {
  const std::string tag = std::to_string(round) + "-" + std::to_string(static_cast<int>(way));
  const fs::path source = top / ("src" + tag);
  const fs::path destination = top / ("dst" + tag);
  if (!bench::makeSources(source, files)) return -1;
  // The new sources' own write-back is not charged to the run, whose first
  // flush would otherwise wait for it.
  sync();
  const bool move = way != Way::jobCopy;
  const double seconds = way == Way::floorMove          ? floorMove(floorProgram, "move", source, destination)
                         : way == Way::checkedFloorMove ? floorMove(floorProgram, "checked", source, destination)
                                                        : bench::runJob(source.string(), destination.string(), move);
  const char* name = wayNames[static_cast<int>(way)];
  if (seconds < 0 || !bench::copiedAll(destination, files) || (move && !emptied(source))) {
    std::fprintf(stderr, "bench_move_job: the %s failed\n", name);
    return -1;
  }
  std::printf("round %d  %-10s %.3f s\n", round + 1, name, seconds);
  std::fflush(stdout);
  std::error_code ec;
  fs::remove_all(source, ec);
  fs::remove_all(destination, ec);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (files < 1 || rounds < 1) {
    std::fprintf(stderr, "usage: bench_move_job [files [rounds [folder]]]\n");
    return 2;
  }
  if (argc > 3) setenv("TMPDIR", argv[3], 1);
  setenv("KELVANE_DISPLAY", "headless", 1);
  // WinMain does not run: the dialog templates are found through this executable.
  instanceHandle = GetModuleHandleA(nullptr);
  InitCommonControls();
  const std::string floorProgram = (fs::canonical("/proc/self/exe").parent_path() / "copy_floor").string();

  const fs::path top = bench::makeScratchFolder("kelvane-move-bench");
  if (top.empty()) return 1;
  const std::string label = "move@" + bench::fileSystemOf(top);
  std::vector<double> seconds[wayCount];
  bool ok = true;
  for (int round = 0; round < rounds && ok; ++round) {
    for (int turn = 0; turn < wayCount && ok; ++turn) {
      const Way way = ways[(round + turn) % wayCount];
      const double s = timedRun(top, round, way, files, floorProgram);
      ok = s >= 0;
      seconds[static_cast<int>(way)].push_back(s);
    }
  }
  std::error_code ec;
  fs::remove_all(top, ec);
  if (!ok) return 1;
  auto& copies = seconds[static_cast<int>(Way::jobCopy)];
  auto& moves = seconds[static_cast<int>(Way::jobMove)];
  auto& floors = seconds[static_cast<int>(Way::floorMove)];
  auto& checkedFloors = seconds[static_cast<int>(Way::checkedFloorMove)];
  std::vector<double> overFloor, overChecked, overCopy;
  for (int round = 0; round < rounds; ++round) {
    overFloor.push_back(moves[round] / floors[round]);
    overChecked.push_back(moves[round] / checkedFloors[round]);
    overCopy.push_back(moves[round] / copies[round]);
  }
  std::printf("files:      %d in %d folders, %d rounds on %s, medians below\n", files,
              (files + bench::filesPerFolder - 1) / bench::filesPerFolder, rounds, top.parent_path().c_str());
  for (Way way : ways) {
    const double median = bench::median(seconds[static_cast<int>(way)]);
    std::printf("%-11s %.3f s (%.1f us a file)\n", (std::string(wayNames[static_cast<int>(way)]) + ":").c_str(),
                median, median / files * 1e6);
  }
  std::printf("ratio:      %.3f job move/job copy, deletions after their copies are on stable storage\n",
              bench::median(overCopy));
  std::printf("ratio:      %.3f job move/floor move, which checks nothing before it deletes\n",
              bench::median(overFloor));
  bench::printGoal(label, "job move/checked floor move", bench::median(overChecked), 1.30);
  return 0;
}
