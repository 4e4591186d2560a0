// GetFileType on a name opened for its attributes alone: a file or folder is
// a disk file, a FIFO a pipe. A copy that failed is told from a source that
// is no file by it, since Wine lists a FIFO as a plain file, gives no
// attributes for it and fails its copy as ERROR_INVALID_PARAMETER.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/TempTree.h"

namespace {

DWORD typeOf(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE) << path << ", error " << GetLastError();
  if (file == INVALID_HANDLE_VALUE) return FILE_TYPE_UNKNOWN;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  return type;
}

TEST(FileType, FilesAndFoldersAreDiskFiles) {
  TempTree tree;
  tree.writeFile("file.txt", "f");
  tree.makeFolder("folder");
  EXPECT_EQ(typeOf(tree.path("file.txt")), static_cast<DWORD>(FILE_TYPE_DISK));
  EXPECT_EQ(typeOf(tree.path("folder")), static_cast<DWORD>(FILE_TYPE_DISK));
}

// Opening a FIFO for its attributes does not wait for a writer.
TEST(FileType, AFifoIsAPipe) {
  TempTree tree;
  if (!PosixOnly::makeFifo(tree.native("pipe").string())) {
    GTEST_SKIP() << "a Windows program cannot make a FIFO; under Wine one made on the host is checked from outside "
                    "(scripts/acceptance, report_read_to_its_end), where Wine gives FILE_TYPE_PIPE for it too";
  }
  EXPECT_EQ(typeOf(tree.path("pipe")), static_cast<DWORD>(FILE_TYPE_PIPE));
  // What the copy of one says, which alone would not tell the cause.
  const BOOL copied = CopyFileA(tree.path("pipe").c_str(), tree.path("copy").c_str(), FALSE);
  const DWORD error = GetLastError();
  EXPECT_FALSE(copied);
  EXPECT_NE(error, static_cast<DWORD>(ERROR_SUCCESS));
}

TEST(FileType, AClosedHandleIsRefused) {
  TempTree tree;
  tree.writeFile("file.txt", "f");
  HANDLE file = CreateFileA(tree.path("file.txt").c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_EQ(GetFileType(file), static_cast<DWORD>(FILE_TYPE_UNKNOWN));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
