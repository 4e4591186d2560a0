// WriteFile on a handle of CreateFileA: each write goes on where the last one
// ended and reports every byte written; a handle without write access
// refuses. CREATE_NEW refuses a name that exists, which is how a new file is
// made without writing over another.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/TempTree.h"

namespace {

HANDLE create(const std::string& name, DWORD access, DWORD disposition) {
  return CreateFileA(name.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(WriteFile, WritesOnFromTheLastWriteAndCountsEveryByte) {
  TempTree tree;
  HANDLE file = create(tree.path("new.txt"), GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  const std::string parts[] = {"one\r\n", "", "two\n", std::string(100000, 'x')};
  for (const std::string& part : parts) {
    DWORD written = 99;
    ASSERT_TRUE(WriteFile(file, part.data(), static_cast<DWORD>(part.size()), &written, nullptr)) << GetLastError();
    EXPECT_EQ(written, part.size());
  }
  CloseHandle(file);
  EXPECT_EQ(tree.readFile("new.txt"), "one\r\ntwo\n" + std::string(100000, 'x'));
}

TEST(WriteFile, CreateNewRefusesANameThatExists) {
  TempTree tree;
  tree.writeFile("taken.txt", "keep");
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(create(tree.path("taken.txt"), GENERIC_WRITE, CREATE_NEW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(tree.readFile("taken.txt"), "keep");
}

TEST(WriteFile, RefusesAHandleWithoutWriteAccess) {
  TempTree tree;
  tree.writeFile("f.txt", "data");
  HANDLE file = CreateFileA(tree.path("f.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  DWORD written = 99;
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(WriteFile(file, "more", 4, &written, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(written, 0u);
  CloseHandle(file);
  EXPECT_EQ(tree.readFile("f.txt"), "data");
}

}  // namespace
