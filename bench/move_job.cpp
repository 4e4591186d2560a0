// What "Delete source files" costs on top of a copy: the real job, headless,
// copies N small files (a thousand to a folder, flattened with ".") once as a
// plain copy and once as a move, whose deletions wait until their copies are
// on stable storage. Rounds alternate which goes first; every round starts
// from fresh sources and fresh destinations made outside the timing. It
// prints each round, the medians and their ratio (move/copy).
//
//   build/native/bench/bench_move_job [files [rounds [folder]]]
//
// The folder (default: the temporary folder) chooses the file system: the
// cost of durability shows on a disk, not on tmpfs.
#include <unistd.h>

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

// One job on fresh sources; its seconds, or -1.
double timedRound(const fs::path& top, int round, bool move, int files) {
  const fs::path source = top / ("src" + std::to_string(round) + (move ? "m" : "c"));
  const fs::path destination = top / ("dst" + std::to_string(round) + (move ? "m" : "c"));
  if (!bench::makeSources(source, files)) return -1;
  // The new sources' own write-back is not charged to the move, whose first
  // flush would otherwise wait for it.
  sync();
  double seconds = bench::runJob(source.string(), destination.string(), move);
  if (seconds < 0 || !bench::copiedAll(destination, files) || (move && !emptied(source))) return -1;
  std::printf("round %d  %-5s %.3f s\n", round + 1, move ? "move" : "copy", seconds);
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

  const fs::path top = bench::makeScratchFolder("kelvane-move-bench");
  if (top.empty()) return 1;
  std::vector<double> copies, moves;
  bool ok = true;
  for (int round = 0; round < rounds && ok; ++round) {
    for (int turn = 0; turn < 2 && ok; ++turn) {
      const bool move = (round + turn) % 2 == 1;
      const double seconds = timedRound(top, round, move, files);
      ok = seconds >= 0;
      (move ? moves : copies).push_back(seconds);
    }
  }
  std::error_code ec;
  fs::remove_all(top, ec);
  if (!ok) return 1;
  const double copy = bench::median(copies);
  const double move = bench::median(moves);
  std::printf("files:  %d in %d folders, %d rounds, medians below\n", files,
              (files + bench::filesPerFolder - 1) / bench::filesPerFolder, rounds);
  std::printf("copy:   %.3f s (%.1f us a file)\n", copy, copy / files * 1e6);
  std::printf("move:   %.3f s (%.1f us a file), deletions after their copies are on disk\n", move,
              move / files * 1e6);
  std::printf("ratio:  %.3f (move/copy)\n", move / copy);
  std::printf("goal: %-6s %-20s at most %.2f, measured %.3f: %s\n", "move", "move/copy", 1.30, move / copy,
              move / copy <= 1.30 ? "holds" : "not met");
  return 0;
}
