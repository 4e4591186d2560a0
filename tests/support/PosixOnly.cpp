/*
 * Stages file system conditions by changing the calling process itself: its user, limits, mounts
 * or system call filter. Those changes outlast the call that makes them, so they belong inside a
 * body given to runInChild or killChildAfter, where they end with the child. The Windows build has
 * stubs that report failure or do nothing.
 */
#include "tests/support/PosixOnly.h"

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#endif

#ifdef _WIN32

bool PosixOnly::available() { return false; }
int PosixOnly::runInChild(const std::function<int()>&) { return -1; }
void PosixOnly::killChildAfter(unsigned, const std::function<void()>&) {}
bool PosixOnly::dropPrivileges() { return false; }
bool PosixOnly::limitFileSize(unsigned long long) { return false; }
bool PosixOnly::bindMount(const std::string&, const std::string&, bool) { return false; }
bool PosixOnly::mountSmallFileSystem(const std::string&, unsigned long long) { return false; }
bool PosixOnly::refuseUnnamedFiles() { return false; }
bool PosixOnly::refuseLinkingByDescriptor() { return false; }
bool PosixOnly::refuseRenamingWithoutReplacing() { return false; }
bool PosixOnly::refuseHardLinks() { return false; }
bool PosixOnly::makeFifo(const std::string&) { return false; }
std::string PosixOnly::folderOnAnotherFileSystem(const std::string&) { return std::string(); }

#else

bool PosixOnly::available() { return true; }

int PosixOnly::runInChild(const std::function<int()>& body) {
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) _exit(body());
  int status = 0;
  // A signal can interrupt the wait. Without the retry, the initial status of 0 would read as a
  // normal exit with code 0.
  while (waitpid(child, &status, 0) < 0) {
  }
  // The exit status carries only the low eight bits of the body's result: 256 comes back as 0, so
  // bodies should return 0 to 255.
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
  // The nanosecond field must stay below one second, hence the split: 1500 ms becomes 1 s and
  // 500000000 ns.
  pause.tv_sec = milliseconds / 1000;
  pause.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  // An interrupted sleep writes the time left back into `pause`, so the next round sleeps only for
  // the remainder.
  while (nanosleep(&pause, &pause) != 0) {
  }
  // A child that has already finished stays a zombie until the wait below, so its process id
  // cannot have passed to another process.
  kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
}

bool PosixOnly::dropPrivileges() {
  if (geteuid() != 0) return true;
  const gid_t nobodyGroup = 65534;
  const uid_t nobody = 65534;
  // The order matters: groups go first, while the process is still root, because after setuid it
  // may no longer change them.
  return setgroups(0, nullptr) == 0 && setgid(nobodyGroup) == 0 && setuid(nobody) == 0;
}

bool PosixOnly::limitFileSize(unsigned long long bytes) {
  struct rlimit limit;
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  // Lowering the hard limit too keeps an unprivileged process from raising the soft one again.
  limit.rlim_max = static_cast<rlim_t>(bytes);
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

namespace {

bool writeText(const char* file, const std::string& text) {
  FILE* out = std::fopen(file, "w");
  if (out == nullptr) return false;
  const bool written = std::fputs(text.c_str(), out) >= 0;
  // The text is buffered, so a refusal by the kernel may show only when fclose flushes it. Closing
  // comes first in the expression so that it happens even after a failed fputs.
  return std::fclose(out) == 0 && written;
}

// Root of a new user namespace, mapped to who we are outside it.
bool becomeRootInOwnNamespace() {
  // Both ids are read before unshare, since inside the new namespace they show as the overflow id
  // until the maps are written.
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  // Setgroups has to be denied before an unprivileged process may write its gid map. For user 1000
  // the uid line is "0 1000 1": id 0 inside stands for 1000 outside, for a range of one id.
  return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeText("/proc/self/setgroups", "deny") &&
         writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
         writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// Private, so that nothing mounted here shows outside the child.
bool enterOwnMountNamespace() {
  const bool entered = geteuid() == 0 ? unshare(CLONE_NEWNS) == 0 : becomeRootInOwnNamespace();
  return entered && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace

bool PosixOnly::bindMount(const std::string& from, const std::string& onto, bool readOnly) {
  if (!enterOwnMountNamespace() || mount(from.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  // The kernel ignores the read-only flag on the first bind, so it takes a second call that
  // remounts the bind.
  return !readOnly || mount(nullptr, onto.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool PosixOnly::mountSmallFileSystem(const std::string& onto, unsigned long long bytes) {
  const std::string options = "size=" + std::to_string(bytes);
  return enterOwnMountNamespace() && mount("tmpfs", onto.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

namespace {

// A seccomp filter: the system call `number` fails with `error` when its
// argument `argument` has any of `bits` set; every other call passes.
bool refuseCall(long number, int argument, unsigned bits, int error) {
  // The jump counts are instructions to skip: another call number skips three and lands on the
  // final allow, and an argument without the bits skips one to the same place. Only 32 bits of the
  // argument are loaded, the low half on a little-endian machine. Arguments count from 0.
  struct sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(number), 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
               static_cast<unsigned>(offsetof(struct seccomp_data, args) + sizeof(std::uint64_t) * argument)),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, bits, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(error)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog filter;
  filter.len = static_cast<unsigned short>(sizeof program / sizeof program[0]);
  filter.filter = program;
  // Without the no-new-privileges flag, the kernel refuses a filter from an unprivileged process.
  // An installed filter cannot be taken off again.
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

}  // namespace

// O_TMPFILE includes O_DIRECTORY; the filter tests only its own bit.
bool PosixOnly::refuseUnnamedFiles() { return refuseCall(SYS_openat, 2, O_TMPFILE & ~O_DIRECTORY, EOPNOTSUPP); }

bool PosixOnly::refuseLinkingByDescriptor() { return refuseCall(SYS_linkat, 4, AT_EMPTY_PATH, ENOENT); }

// Argument 4 is the flags word, so a rename without the flag still passes.
bool PosixOnly::refuseRenamingWithoutReplacing() { return refuseCall(SYS_renameat2, 4, RENAME_NOREPLACE, EINVAL); }

// The old name's address is never 0 in its low half, so every call has a bit set there.
bool PosixOnly::refuseHardLinks() { return refuseCall(SYS_linkat, 1, ~0u, EPERM); }

bool PosixOnly::makeFifo(const std::string& posixName) { return mkfifo(posixName.c_str(), 0666) == 0; }

std::string PosixOnly::folderOnAnotherFileSystem(const std::string& folder) {
  const char* candidate = "/dev/shm";
  struct stat here;
  struct stat there;
  if (stat(folder.c_str(), &here) != 0 || stat(candidate, &there) != 0) return std::string();
  // Equal device numbers mean both folders share a file system, which makes the candidate useless
  // here.
  if (here.st_dev == there.st_dev || access(candidate, W_OK) != 0) return std::string();
  return candidate;
}

#endif
