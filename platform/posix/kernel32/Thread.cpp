// Threads: CreateThread runs the start routine on a detached POSIX thread that
// owns a share of its thread object, so closing the handle at once (as the copy
// job does) never cuts the thread short.
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/posix/kernel32/KernelObjects.h"

namespace win32posix {
namespace {

// The lock guards started, finished and exitCode. The start routine, parameter and id are set
// before the POSIX thread exists and not changed after, so they are read without it.
class ThreadObject : public KernelObject {
 public:
  LPTHREAD_START_ROUTINE start = nullptr;
  LPVOID parameter = nullptr;
  DWORD id = 0;

  std::mutex lock;
  // Signals both the resume and the end of the thread, so a wake-up must reach all waiters and
  // each must check its own flag.
  std::condition_variable finishedSignal;
  bool started = false;  // false while CREATE_SUSPENDED holds it
  bool finished = false;
  DWORD exitCode = STILL_ACTIVE;
};

std::atomic<DWORD> nextThreadId{0x100};

// Zero means no id yet; ids start at 0x100.
thread_local DWORD currentThreadId = 0;

DWORD newThreadId() { return nextThreadId.fetch_add(4); }

void* threadMain(void* argument) {
  auto* owned = static_cast<std::shared_ptr<ThreadObject>*>(argument);
  // Takes over the share that CreateThread put on the heap. This local one then keeps the object
  // alive until the routine has returned, even with the handle closed.
  std::shared_ptr<ThreadObject> self = std::move(*owned);
  delete owned;
  currentThreadId = self->id;
  {
    std::unique_lock<std::mutex> guard(self->lock);
    // The flag is tested before sleeping, so a ResumeThread that came earlier is not missed.
    self->finishedSignal.wait(guard, [&] { return self->started; });
  }
  // Runs without the lock, or waits with a timeout and exit code queries would block until the
  // routine ends.
  DWORD code = self->start(self->parameter);
  {
    std::lock_guard<std::mutex> guard(self->lock);  // seldom
    // Set together with finished under the lock, so whoever sees the thread finished also reads
    // its final code.
    self->exitCode = code;
    self->finished = true;
  }
  self->finishedSignal.notify_all();
  return nullptr;
}

}  // namespace
}  // namespace win32posix

using win32posix::KernelObjects;
using win32posix::ThreadObject;

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE startAddress,
                           LPVOID parameter, DWORD creationFlags, LPDWORD threadId) {
  if (startAddress == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_shared<ThreadObject>();
  thread->start = startAddress;
  thread->parameter = parameter;
  thread->id = win32posix::newThreadId();
  thread->started = (creationFlags & CREATE_SUSPENDED) == 0;

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  // Zero keeps the default size; a small request such as 4096 is raised to 65536.
  if (stackSize != 0) pthread_attr_setstacksize(&attributes, stackSize < 65536 ? 65536 : stackSize);
  // pthread_create passes only a plain pointer, so the share travels in a heap object that
  // threadMain deletes.
  auto* share = new std::shared_ptr<ThreadObject>(thread);
  pthread_t posixThread;
  int failed = pthread_create(&posixThread, &attributes, win32posix::threadMain, share);
  pthread_attr_destroy(&attributes);
  if (failed != 0) {
    // No thread started, so nobody else would free the share.
    delete share;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId != nullptr) *threadId = thread->id;
  return KernelObjects::add(thread);
}

DWORD WINAPI ResumeThread(HANDLE handle) {
  auto thread = KernelObjects::findAs<ThreadObject>(handle);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  DWORD previous;
  {
    std::lock_guard<std::mutex> guard(thread->lock);  // seldom
    // Suspension does not nest: the first resume of a suspended thread returns 1, a second returns
    // 0.
    previous = thread->started ? 0 : 1;
    thread->started = true;
  }
  thread->finishedSignal.notify_all();
  return previous;
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  auto thread = KernelObjects::findAs<ThreadObject>(handle);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  std::unique_lock<std::mutex> guard(thread->lock);
  auto done = [&] { return thread->finished; };
  if (milliseconds == INFINITE) {
    thread->finishedSignal.wait(guard, done);
    return WAIT_OBJECT_0;
  }
  // With 0 milliseconds this only polls the flag.
  return thread->finishedSignal.wait_for(guard, std::chrono::milliseconds(milliseconds), done) ? WAIT_OBJECT_0
                                                                                              : WAIT_TIMEOUT;
}

BOOL WINAPI GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  auto thread = KernelObjects::findAs<ThreadObject>(handle);
  if (!thread || exitCode == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Until the thread has finished this yields STILL_ACTIVE, and the call still succeeds.
  std::lock_guard<std::mutex> guard(thread->lock);  // seldom
  *exitCode = thread->exitCode;
  return TRUE;
}

DWORD WINAPI GetCurrentThreadId() {
  // A thread not started by CreateThread, such as the main one, gets its id on first asking and
  // keeps it.
  if (win32posix::currentThreadId == 0) win32posix::currentThreadId = win32posix::newThreadId();
  return win32posix::currentThreadId;
}

DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

void WINAPI Sleep(DWORD milliseconds) {
  struct timespec pause;
  pause.tv_sec = static_cast<time_t>(milliseconds / 1000);
  pause.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  // A signal ends nanosleep early and leaves the remaining time in pause, so the loop sleeps just
  // the rest.
  while (nanosleep(&pause, &pause) != 0) {
  }
}

DWORD WINAPI GetTickCount() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Computed in 64 bits, then cut to 32, so the count wraps to 0 after about 49.7 days.
  return static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}
