// What a terminal costs a real job: the copy job of the program, with its
// progress dialog shown modally, copies N small files (a thousand to a
// folder, flattened with ".") once with no screen and once drawn
// into a pseudo-terminal, alternating for R rounds, each into a fresh
// destination. The medians should be within noise of each other.
//
//   build/native/bench/bench_copy_job [files [rounds]]
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "framework/EntryPoint.h"
#include "bench/BenchJob.h"
#include "platform/posix/display/Display.h"
#include "platform/win32.h"

// The program's static objects come with app/program/Kelvane.cpp, built in.

namespace fs = std::filesystem;

namespace {

using bench::copiedAll;
using bench::filesPerFolder;
using bench::median;

class Pty {
 public:
  bool open() {
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 30;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return false;
    // Someone has to read what the terminal is sent, or drawing would block on a full pty.
    reader = std::thread([this] {
      char buffer[65536];
      for (;;) {
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes += static_cast<unsigned long long>(n);
      }
    });
    return true;
  }
  // Once the display has let go of its copies, closing the slave ends the reader's read.
  void close() {
    if (slave >= 0) ::close(slave);
    if (reader.joinable()) reader.join();
    if (master >= 0) ::close(master);
    slave = master = -1;
  }

  int master = -1;
  int slave = -1;
  std::atomic<unsigned long long> bytes{0};

 private:
  std::thread reader;
};

struct Results {
  std::vector<double> headless;
  std::vector<double> terminal;
  unsigned long long repaints = 0;
};

// Rounds alternate, so that whatever else the machine does falls on both alike.
bool runRounds(const fs::path& top, const std::string& source, int files, int rounds, Pty& pty, Results& results) {
  for (int round = 0; round < rounds; ++round) {
    for (bool terminal : {false, true}) {
      fs::path destination = top / ("dst" + std::to_string(round) + (terminal ? "t" : "h"));
      if (terminal && !win32posix::Display::start("terminal", pty.slave, pty.slave)) {
        std::fprintf(stderr, "bench_copy_job: the terminal display would not start on the pty\n");
        return false;
      }
      double seconds = bench::runJob(source, destination.string(), false);
      if (terminal) {
        results.repaints += win32posix::Display::repaints();
        win32posix::Display::stop();
      }
      if (seconds < 0) {
        std::fprintf(stderr, "bench_copy_job: could not enter %s\n", source.c_str());
        return false;
      }
      std::printf("round %d  %-9s %.3f s\n", round + 1, terminal ? "terminal" : "headless", seconds);
      std::fflush(stdout);
      (terminal ? results.terminal : results.headless).push_back(seconds);
      if (!copiedAll(destination, files)) return false;
      // Keeps the disk to one copy at a time; outside the timing.
      std::error_code ec;
      fs::remove_all(destination, ec);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  if (files < 1 || rounds < 1) {
    std::fprintf(stderr, "usage: bench_copy_job [files [rounds]]\n");
    return 2;
  }
  // WinMain does not run: the dialog templates are found through this executable.
  instanceHandle = GetModuleHandleA(nullptr);
  InitCommonControls();
  setenv("TERM", "xterm", 0);

  fs::path top = bench::makeScratchFolder("kelvane-bench");
  if (top.empty()) return 1;
  Pty pty;
  Results results;
  bool ok = pty.open();
  if (!ok) std::perror("openpty");
  ok = ok && bench::makeSources(top / "src", files);
  ok = ok && runRounds(top, top.string() + "\\src", files, rounds, pty, results);
  pty.close();
  std::error_code ec;
  fs::remove_all(top, ec);
  if (ec) std::fprintf(stderr, "bench_copy_job: could not remove %s: %s\n", top.c_str(), ec.message().c_str());
  if (!ok) return 1;

  double headless = median(results.headless);
  double terminal = median(results.terminal);
  double terminalTotal = 0;
  for (double t : results.terminal) terminalTotal += t;
  std::printf("files:     %d in %d folders, %d rounds, medians below\n", files,
              (files + filesPerFolder - 1) / filesPerFolder, rounds);
  std::printf("headless:  %.3f s\n", headless);
  std::printf("terminal:  %.3f s (%.1f repaints a second, %llu bytes to the terminal in all)\n", terminal,
              static_cast<double>(results.repaints) / terminalTotal, pty.bytes.load());
  std::printf("ratio:     %.3f (terminal/headless)\n", terminal / headless);
  return 0;
}
