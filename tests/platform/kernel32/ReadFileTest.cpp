// ReadFile on a handle of CreateFileA: reads go on from where the last one
// ended, only the read that meets the end gives fewer bytes than asked, the
// end of the file is a successful read of 0 bytes, and a handle without read
// access refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/TempTree.h"

namespace {

HANDLE open(const std::string& name, DWORD access) {
  return CreateFileA(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(ReadFile, ReadsOnFromTheLastReadAndEndsWithAnEmptyRead) {
  TempTree tree;
  tree.writeFile("f.bin", "0123456789");
  HANDLE file = open(tree.path("f.bin"), GENERIC_READ);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  char block[4];
  std::string got;
  std::vector<DWORD> sizes;
  for (DWORD read = 1; read != 0;) {
    read = 99;
    ASSERT_TRUE(ReadFile(file, block, sizeof block, &read, nullptr)) << GetLastError();
    got.append(block, read);
    sizes.push_back(read);
  }
  EXPECT_EQ(got, "0123456789");
  EXPECT_EQ(sizes, (std::vector<DWORD>{4, 4, 2, 0}));
  CloseHandle(file);
  // One read of more than the whole file gives all of it at once, short.
  file = open(tree.path("f.bin"), GENERIC_READ);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  char whole[11];
  DWORD read = 99;
  ASSERT_TRUE(ReadFile(file, whole, sizeof whole, &read, nullptr)) << GetLastError();
  EXPECT_EQ(std::string(whole, read), "0123456789");
  CloseHandle(file);
}

TEST(ReadFile, RefusesAHandleWithoutReadAccess) {
  TempTree tree;
  tree.writeFile("f.bin", "data");
  for (DWORD access : {static_cast<DWORD>(GENERIC_WRITE), static_cast<DWORD>(FILE_READ_ATTRIBUTES)}) {
    HANDLE file = open(tree.path("f.bin"), access);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    char block[4];
    DWORD read = 99;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(ReadFile(file, block, sizeof block, &read, nullptr)) << access;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << access;
    EXPECT_EQ(read, 0u) << access;
    CloseHandle(file);
  }
  EXPECT_EQ(tree.readFile("f.bin"), "data");
}

}  // namespace
