/*
 * Forks a child that drops root, runs the body and sends its string back through a pipe. The
 * parent reads to the end before it waits, since a child with more output than the pipe holds
 * would otherwise block for ever.
 */
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace unprivileged {

#ifdef _WIN32

bool available() { return false; }

std::string run(const std::function<std::string()>&) {
  ADD_FAILURE() << "no unprivileged child on this build";
  return {};
}

#else

bool available() { return true; }

std::string run(const std::function<std::string()>& body) {
  int channel[2];
  if (pipe(channel) != 0) {
    ADD_FAILURE() << "pipe failed";
    return {};
  }
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const uid_t nobody = 65534;
    // The group goes first: once the user is no longer root, setgid would be refused.
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(3);
    std::string answer = body();
    const char* p = answer.data();
    std::size_t left = answer.size();
    while (left > 0) {
      ssize_t written = write(channel[1], p, left);
      if (written <= 0) _exit(4);
      p += written;
      left -= static_cast<std::size_t>(written);
    }
    _exit(0);
  }
  // While the parent held this end open, its read would never see the end of the data.
  close(channel[1]);
  std::string answer;
  char buffer[4096];
  ssize_t got;
  while ((got = read(channel[0], buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<std::size_t>(got));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  return answer;
}

#endif

}  // namespace unprivileged
