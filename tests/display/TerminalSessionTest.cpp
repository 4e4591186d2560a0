// The terminal back end in a real program on a pseudo-terminal: it takes the
// terminal, draws, takes keys, and gives the terminal back however it ends.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/win32.h"

namespace {

// Mouse reporting off, which the display's way out always writes.
const std::string mouseOff = "\x1b[?1000l";

class Session {
 public:
  explicit Session(const char* display) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 24;
    child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
      // As a program started from a shell: whatever ignored signals here does not carry over.
      for (int signal : {SIGINT, SIGHUP, SIGTERM}) std::signal(signal, SIG_DFL);
      setenv("TERM", "xterm", 1);
      setenv("KELVANE_DISPLAY", display, 1);
      execl(TERMINAL_PROBE, TERMINAL_PROBE, static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  ~Session() {
    if (child > 0 && !ended) {
      kill(child, SIGKILL);
      finish();
    }
    if (master >= 0) close(master);
  }

  bool started() const { return child > 0; }

  // Reads until the output (since the last mark) holds the text, or the time runs out.
  bool waitFor(const std::string& text, int milliseconds = 10000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (output.find(text, mark) == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return false;
    }
    return true;
  }
  void markHere() { mark = output.size(); }
  std::string sinceMark() const { return output.substr(mark); }

  void send(const std::string& bytes) { ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

  // Waits for the program to end, reading what it writes meanwhile; its wait status.
  int finish() {
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
      pid_t done = waitpid(child, &status, WNOHANG);
      if (done == child) break;
      // Once the terminal is closed a read returns at once: wait here instead.
      if (!readSome(10)) usleep(10000);
    }
    while (readSome(50)) {
    }
    ended = true;
    return status;
  }

  void resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master, TIOCSWINSZ, &size);
  }

  pid_t child = -1;

 private:
  bool readSome(int milliseconds) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, milliseconds) <= 0) return false;
    char bytes[4096];
    ssize_t count = read(master, bytes, sizeof bytes);
    if (count <= 0) return false;
    output.append(bytes, static_cast<size_t>(count));
    return true;
  }

  int master = -1;
  bool ended = false;
  std::string output;
  size_t mark = 0;
};

}  // namespace

TEST(TerminalSession, DrawsTheDialogAndEndsItWithEnter) {
  Session session("terminal");
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitFor("Probe dialog"));
  ASSERT_TRUE(session.waitFor("Cancel"));
  session.markHere();
  session.send("\r");
  int status = session.finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), IDOK);
  EXPECT_NE(session.sinceMark().find(mouseOff), std::string::npos);
}

// The screen has the terminal's size before the program makes its first
// window, so that a centred dialog is centred on the terminal (80 x 24 cells
// of 8 x 16 pixels) and not on a default screen it may not fit.
TEST(TerminalSession, TheScreenHasTheTerminalsSizeFromTheFirstWindowOn) {
  Session session("terminal");
  EXPECT_TRUE(session.waitFor("screen 640x384", 5000));
}

TEST(TerminalSession, TakesALoneEscapeAsTheEscapeKey) {
  Session session("terminal");
  ASSERT_TRUE(session.waitFor("Cancel"));
  session.send("\x1b");
  int status = session.finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), IDCANCEL);
}

TEST(TerminalSession, RedrawsWhenTheTerminalIsResized) {
  Session session("terminal");
  ASSERT_TRUE(session.waitFor("Cancel"));
  session.markHere();
  session.resize(100, 30);
  EXPECT_TRUE(session.waitFor("Probe dialog", 3000));
}

TEST(TerminalSession, GivesTheTerminalBackWhenASignalEndsTheProgram) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    Session session("terminal");
    ASSERT_TRUE(session.waitFor("Cancel")) << signal;
    session.markHere();
    kill(session.child, signal);
    int status = session.finish();
    ASSERT_TRUE(WIFSIGNALED(status)) << signal << " status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_NE(session.sinceMark().find(mouseOff), std::string::npos) << signal;
  }
}

TEST(TerminalSession, HeadlessDrawsNothingEvenOnATerminal) {
  Session session("headless");
  ASSERT_TRUE(session.started());
  EXPECT_FALSE(session.waitFor("\x1b", 500));
  EXPECT_FALSE(session.waitFor("Probe dialog", 10));
}
