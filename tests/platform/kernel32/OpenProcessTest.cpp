// OpenProcess and GetExitCodeProcess, as the clean-up of a copy's temporaries
// uses them to tell a running job's from a killed one's: a process that runs
// reports STILL_ACTIVE; an ended one that something still holds (a handle on
// Windows, a parent that has not waited for it on POSIX) reports its exit
// code; an id that names no process is refused with ERROR_INVALID_PARAMETER.
#include <gtest/gtest.h>

#include "platform/win32.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

constexpr DWORD childExitCode = 7;

// A child process that waits until it is let go and then exits with
// childExitCode: on Windows one started suspended, on POSIX a fork that waits
// for the end of a pipe.
class Child {
 public:
  Child();
  ~Child() { forget(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  DWORD id() const { return processId; }
  bool started() const { return processId != 0; }
  // Returns once the child has ended; it is still held, so its id still names it.
  void letGoAndWaitForEnd();
  // Lets go of the ended child, so that its id names no process any more.
  void forget();

 private:
  DWORD processId = 0;
#ifdef _WIN32
  PROCESS_INFORMATION info{};
#else
  int release = -1;
#endif
};

#ifdef _WIN32
Child::Child() {
  char command[] = "cmd.exe /c exit 7";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr,
                     &startup, &info) != 0) {
    processId = info.dwProcessId;
  }
}

void Child::letGoAndWaitForEnd() {
  ResumeThread(info.hThread);
  WaitForSingleObject(info.hProcess, INFINITE);
}

void Child::forget() {
  if (info.hProcess == nullptr) return;
  // A suspended child that a failed check left behind is ended, not waited for.
  TerminateProcess(info.hProcess, childExitCode);
  WaitForSingleObject(info.hProcess, INFINITE);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  info = PROCESS_INFORMATION{};
}
#else
Child::Child() {
  int ends[2];
  if (pipe(ends) != 0) return;
  const pid_t child = fork();
  if (child == 0) {
    close(ends[1]);
    char byte;
    while (read(ends[0], &byte, 1) > 0) {
    }
    _exit(static_cast<int>(childExitCode));
  }
  close(ends[0]);
  if (child < 0) {
    close(ends[1]);
    return;
  }
  release = ends[1];
  processId = static_cast<DWORD>(child);
}

void Child::letGoAndWaitForEnd() {
  if (release >= 0) close(release);
  release = -1;
  siginfo_t info{};
  waitid(P_PID, static_cast<id_t>(processId), &info, WEXITED | WNOWAIT);
}

void Child::forget() {
  if (processId == 0) return;
  if (release >= 0) close(release);
  release = -1;
  int status = 0;
  waitpid(static_cast<pid_t>(processId), &status, 0);
  processId = 0;
}
#endif

// The exit code GetExitCodeProcess reports through a new handle to the id, or
// the last error of OpenProcess with `refused` set.
DWORD exitCodeThroughId(DWORD id, bool& refused) {
  refused = false;
  SetLastError(ERROR_SUCCESS);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) {
    refused = true;
    return GetLastError();
  }
  DWORD code = 0;
  const BOOL read = GetExitCodeProcess(process, &code);
  const DWORD error = GetLastError();
  EXPECT_NE(CloseHandle(process), FALSE);
  if (read == FALSE) {
    ADD_FAILURE() << "GetExitCodeProcess failed with " << error;
    return error;
  }
  return code;
}

TEST(OpenProcess, TheCurrentProcessIsStillActive) {
  bool refused = false;
  EXPECT_EQ(exitCodeThroughId(GetCurrentProcessId(), refused), STILL_ACTIVE);
  EXPECT_FALSE(refused);
}

TEST(OpenProcess, AChildIsActiveUntilItEndsThenReportsItsExitCodeWhileHeld) {
  Child child;
  ASSERT_TRUE(child.started());
  bool refused = false;
  EXPECT_EQ(exitCodeThroughId(child.id(), refused), STILL_ACTIVE);
  EXPECT_FALSE(refused);

  // A handle opened while it ran keeps naming it after its end.
  HANDLE held = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, child.id());
  ASSERT_NE(held, nullptr) << GetLastError();
  child.letGoAndWaitForEnd();
  DWORD code = 0;
  EXPECT_NE(GetExitCodeProcess(held, &code), FALSE) << GetLastError();
  EXPECT_EQ(code, childExitCode);
  EXPECT_EQ(exitCodeThroughId(child.id(), refused), childExitCode);
  EXPECT_FALSE(refused);
  EXPECT_NE(CloseHandle(held), FALSE);
}

TEST(OpenProcess, TheIdOfAChildThatIsGoneIsRefused) {
  Child child;
  ASSERT_TRUE(child.started());
  const DWORD id = child.id();
  child.letGoAndWaitForEnd();
  child.forget();
  // Windows frees the id with the last handle. Wine frees it only once the
  // child's own Unix process is gone, which is seen about half a second after
  // its end, so the answer is awaited.
  bool refused = false;
  DWORD answer = exitCodeThroughId(id, refused);
  for (DWORD start = GetTickCount(); !refused && GetTickCount() - start < 10000; Sleep(10)) {
    answer = exitCodeThroughId(id, refused);
  }
  EXPECT_EQ(answer, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(refused);
}

// 0 is the idle process on Windows, which no program may open; 0x7ffffff0 is
// above every id that Linux (at most 2^22) or Windows hands out.
TEST(OpenProcess, IdsThatNameNoProcessAreRefused) {
  for (DWORD id : {DWORD{0}, DWORD{0x7ffffff0}}) {
    bool refused = false;
    EXPECT_EQ(exitCodeThroughId(id, refused), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << id;
    EXPECT_TRUE(refused) << id;
  }
}

}  // namespace
