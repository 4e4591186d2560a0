// How much a terminal costs a job: a progress window whose text and bar a
// worker thread updates 100,000 times through SendMessageA, as a copy job of
// 100,000 small files does, timed with no screen and then drawn into a
// pseudo-terminal. Coalesced repainting keeps the two within noise.
//
//   build/native/bench/bench_repaint [updates [rounds]]
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/display/Display.h"
#include "platform/win32.h"

namespace {

struct Window {
  HWND frame = nullptr;
  HWND label = nullptr;
  HWND bar = nullptr;
};

Window makeWindow() {
  Window w;
  w.frame = CreateWindowExA(0, "#32770", "Copying", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40, 40, 480, 160,
                            nullptr, nullptr, nullptr, nullptr);
  w.label = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 16, 16, 448, 16, w.frame, nullptr, nullptr, nullptr);
  w.bar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 16, 48, 448, 16, w.frame, nullptr, nullptr,
                          nullptr);
  SendMessageA(w.bar, PBM_SETRANGE32, 0, 1000);
  return w;
}

// The worker sends; this thread serves its messages until it is done.
double run(int updates) {
  Window w = makeWindow();
  std::atomic<bool> done{false};
  auto start = std::chrono::steady_clock::now();
  std::thread worker([&] {
    char name[64];
    for (int i = 0; i < updates; ++i) {
      std::snprintf(name, sizeof name, "folder\\file%06d.txt", i);
      SendMessageA(w.label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
      SendMessageA(w.bar, PBM_SETPOS, static_cast<WPARAM>(static_cast<long long>(i) * 1000 / updates), 0);
    }
    done = true;
    PostMessageA(w.frame, WM_NULL, 0, 0);
  });
  MSG message;
  while (!done && GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  worker.join();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  DestroyWindow(w.frame);
  return seconds;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int updates = argc > 1 ? std::atoi(argv[1]) : 100000;
  InitCommonControls();
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_col = 100;
  size.ws_row = 30;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    std::perror("openpty");
    return 1;
  }
  setenv("TERM", "xterm", 0);
  // Someone has to read what the terminal is sent, or drawing would block on a full pty.
  std::atomic<bool> reading{true};
  std::atomic<unsigned long long> bytes{0};
  std::thread reader([&] {
    char buffer[65536];
    while (reading) {
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes += static_cast<unsigned long long>(n);
    }
  });

  // Rounds alternate, so that whatever else the machine does falls on both alike; medians are compared.
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  run(updates / 10);  // warm up
  std::vector<double> headlessTimes;
  std::vector<double> terminalTimes;
  unsigned long long repaints = 0;
  for (int round = 0; round < rounds; ++round) {
    headlessTimes.push_back(run(updates));
    if (!win32posix::Display::start("terminal", slave, slave)) {
      std::fprintf(stderr, "bench_repaint: the terminal display would not start on the pty\n");
      return 1;
    }
    terminalTimes.push_back(run(updates));
    repaints += win32posix::Display::repaints();
    win32posix::Display::stop();
  }
  reading = false;
  close(slave);
  close(master);
  reader.join();
  double headless = median(headlessTimes);
  double terminal = median(terminalTimes);
  double terminalTotal = 0;
  for (double t : terminalTimes) terminalTotal += t;

  std::printf("updates:   %d\n", updates);
  std::printf("headless:  %.3f s\n", headless);
  std::printf("rounds:    %d, medians below\n", rounds);
  std::printf("terminal:  %.3f s (%.1f repaints a second, %llu bytes to the terminal in all)\n", terminal,
              static_cast<double>(repaints) / terminalTotal, bytes.load());
  std::printf("overhead:  %+.1f%%\n", (terminal / headless - 1) * 100);
  return 0;
}
