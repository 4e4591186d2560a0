#include "platform/posix/display/terminal/TerminalRestore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace win32posix {
namespace {

const int handledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t signalCount = sizeof handledSignals / sizeof handledSignals[0];

// What a signal handler needs, in storage it can reach without the heap.
struct Saved {
  int output = -1;
  termios settings{};
  char reset[512] = {};
  std::atomic<size_t> resetLength{0};
  std::atomic<bool> armed{false};
  struct sigaction previous[signalCount] = {};
};

Saved& saved() {
  static Saved* state = new Saved;  // never destroyed: a signal may come during teardown
  return *state;
}

void restoreTerminal() {
  Saved& s = saved();
  if (!s.armed.exchange(false)) return;
  size_t length = s.resetLength.load();
  if (length > 0) {
    ssize_t written = write(s.output, s.reset, length);
    (void)written;  // nothing more can be done about a terminal that will not take them
  }
  tcsetattr(s.output, TCSANOW, &s.settings);
}

void onSignal(int signal) {
  int savedErrno = errno;
  restoreTerminal();
  Saved& s = saved();
  // What was there before takes over, and gets the same signal once this returns.
  for (size_t i = 0; i < signalCount; ++i) {
    if (handledSignals[i] == signal) sigaction(signal, &s.previous[i], nullptr);
  }
  raise(signal);
  errno = savedErrno;
}

}  // namespace

void TerminalRestore::arm(int output) {
  Saved& s = saved();
  s.output = output;
  if (tcgetattr(output, &s.settings) != 0) return;
  s.resetLength.store(0);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < signalCount; ++i) {
    sigaction(handledSignals[i], nullptr, &s.previous[i]);
    // A signal the process ignores (a hang-up under nohup) stays ignored: it ends nothing.
    if (s.previous[i].sa_handler != SIG_IGN) sigaction(handledSignals[i], &action, nullptr);
  }
  s.armed.store(true);
}

void TerminalRestore::setResetBytes(const std::string& bytes) {
  Saved& s = saved();
  size_t length = std::min(bytes.size(), sizeof s.reset);
  s.resetLength.store(0);
  std::memcpy(s.reset, bytes.data(), length);
  s.resetLength.store(length);
}

void TerminalRestore::disarm() {
  Saved& s = saved();
  if (!s.armed.exchange(false)) return;
  for (size_t i = 0; i < signalCount; ++i) sigaction(handledSignals[i], &s.previous[i], nullptr);
}

}  // namespace win32posix
