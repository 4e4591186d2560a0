/*
 * Switches the process's directory on construction and back on destruction, reporting failures as
 * test expectations.
 */
#include "tests/support/CurrentFolder.h"

#include <gtest/gtest.h>

#include "platform/win32.h"

CurrentFolder::CurrentFolder(const std::string& folder) {
  char buffer[4096];
  DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  // A too small buffer yields the size needed, hence the upper bound.
  EXPECT_TRUE(length > 0 && length < sizeof buffer);
  previous.assign(buffer, length);
  EXPECT_TRUE(SetCurrentDirectoryA(folder.c_str())) << folder;
}

CurrentFolder::~CurrentFolder() { EXPECT_TRUE(SetCurrentDirectoryA(previous.c_str())) << previous; }
