#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/win32.h"

// Joining a thread may itself change the caller's last error, so the two
// threads meet through atomics only while the values are compared.
TEST(LastError, IsKeptPerThread) {
  std::atomic<int> step{0};
  DWORD seenByOther = 1234;
  std::thread other([&] {
    while (step.load() != 1) {
    }
    seenByOther = GetLastError();
    SetLastError(ERROR_FILE_NOT_FOUND);
    step.store(2);
    while (step.load() != 3) {
    }
  });
  SetLastError(ERROR_ACCESS_DENIED);
  step.store(1);
  while (step.load() != 2) {
  }
  DWORD seenByMain = GetLastError();
  step.store(3);
  other.join();
  EXPECT_EQ(seenByOther, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(seenByMain, static_cast<DWORD>(ERROR_ACCESS_DENIED));
}
