#include "tests/support/PosixOnly.h"

#ifndef _WIN32
#include <grp.h>
#include <signal.h>
#include <time.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifdef _WIN32

bool PosixOnly::available() { return false; }
int PosixOnly::runInChild(const std::function<int()>&) { return -1; }
void PosixOnly::killChildAfter(unsigned, const std::function<void()>&) {}
bool PosixOnly::dropPrivileges() { return false; }
bool PosixOnly::limitFileSize(unsigned long long) { return false; }
bool PosixOnly::makeFifo(const std::string&) { return false; }
std::string PosixOnly::folderOnAnotherFileSystem(const std::string&) { return std::string(); }

#else

bool PosixOnly::available() { return true; }

int PosixOnly::runInChild(const std::function<int()>& body) {
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) _exit(body());
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PosixOnly::killChildAfter(unsigned milliseconds, const std::function<void()>& body) {
  pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    body();
    _exit(0);
  }
  struct timespec pause;
  pause.tv_sec = milliseconds / 1000;
  pause.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  while (nanosleep(&pause, &pause) != 0) {
  }
  kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
}

bool PosixOnly::dropPrivileges() {
  if (geteuid() != 0) return true;
  const gid_t nobodyGroup = 65534;
  const uid_t nobody = 65534;
  return setgroups(0, nullptr) == 0 && setgid(nobodyGroup) == 0 && setuid(nobody) == 0;
}

bool PosixOnly::limitFileSize(unsigned long long bytes) {
  struct rlimit limit;
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  limit.rlim_max = static_cast<rlim_t>(bytes);
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool PosixOnly::makeFifo(const std::string& posixName) { return mkfifo(posixName.c_str(), 0666) == 0; }

std::string PosixOnly::folderOnAnotherFileSystem(const std::string& folder) {
  const char* candidate = "/dev/shm";
  struct stat here;
  struct stat there;
  if (stat(folder.c_str(), &here) != 0 || stat(candidate, &there) != 0) return std::string();
  if (here.st_dev == there.st_dev || access(candidate, W_OK) != 0) return std::string();
  return candidate;
}

#endif
