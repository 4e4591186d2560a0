/*
 * Reads the handle's path into a fixed buffer; a failed call records a non-fatal test failure and
 * yields an empty string.
 */
#include "tests/support/FinalPath.h"

#include <gtest/gtest.h>

std::string finalPathOf(HANDLE file) {
  char buffer[MAX_PATH * 2] = {};
  const DWORD length = GetFinalPathNameByHandleA(file, buffer, sizeof buffer, FILE_NAME_NORMALIZED | VOLUME_NAME_NONE);
  EXPECT_GT(length, 0u) << GetLastError();
  std::string path(buffer, length);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}
