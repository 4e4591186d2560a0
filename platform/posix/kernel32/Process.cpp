// Processes by their ids. A handle holds a pidfd, the kernel's reference to
// one process, which keeps naming that process when the id is given to
// another one, as a Windows handle keeps its process. An ended process stays
// visible while its parent has not waited for it, as one does on Windows
// while a handle to it is open; once it is gone, its id is refused as Windows
// refuses an id that names no process.
#include <poll.h>
// glibc 2.36 declares pidfd_open without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/posix/kernel32/KernelObjects.h"
#include "platform/posix/kernel32/PosixError.h"

namespace win32posix {
namespace {

class ProcessObject : public KernelObject {
 public:
  explicit ProcessObject(int descriptor) : pidfd(descriptor) {}
  ~ProcessObject() override {
    if (pidfd >= 0) close(pidfd);
  }
  ProcessObject(const ProcessObject&) = delete;
  ProcessObject& operator=(const ProcessObject&) = delete;

  // -1 for this process, which outlives its own handles.
  const int pidfd;
};

bool hasEnded(int pidfd) {
  struct pollfd watch = {pidfd, POLLIN, 0};
  return poll(&watch, 1, 0) > 0;
}

// POSIX keeps an ended process's status for its parent alone, which may read
// it without taking it (WNOWAIT), so that the parent's own wait still finds
// it; any other process reads 0. A process ended by a signal reports
// 128 + the signal, as a shell does.
DWORD exitCodeOf(int pidfd) {
  siginfo_t info = {};
  if (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
      info.si_pid == 0) {
    return 0;
  }
  if (info.si_code == CLD_EXITED) return static_cast<DWORD>(info.si_status);
  return static_cast<DWORD>(128 + info.si_status);
}

}  // namespace
}  // namespace win32posix

using win32posix::KernelObjects;
using win32posix::ProcessObject;

// A thread's id is not a process's (pidfd_open refuses it with EINVAL), as on Windows.
HANDLE WINAPI OpenProcess(DWORD, BOOL, DWORD processId) {
  if (processId == 0 || processId > static_cast<DWORD>(INT_MAX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const auto id = static_cast<pid_t>(processId);
  if (id == getpid()) return KernelObjects::add(std::make_shared<ProcessObject>(-1));
  const int pidfd = pidfd_open(id, 0);
  if (pidfd < 0) {
    SetLastError(errno == ESRCH || errno == EINVAL ? ERROR_INVALID_PARAMETER : win32posix::win32ErrorFor(errno, ""));
    return nullptr;
  }
  return KernelObjects::add(std::make_shared<ProcessObject>(pidfd));
}

BOOL WINAPI GetExitCodeProcess(HANDLE handle, LPDWORD exitCode) {
  auto process = KernelObjects::findAs<ProcessObject>(handle);
  if (!process || exitCode == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (process->pidfd < 0 || !win32posix::hasEnded(process->pidfd)) {
    *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  *exitCode = win32posix::exitCodeOf(process->pidfd);
  return TRUE;
}
