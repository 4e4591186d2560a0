// What the file calls report when the file system says no: a full disk, a
// read-only file system, a name too long. The copy job shows these to the user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/TempTree.h"
#include "tests/support/Wine.h"

namespace {

using Names = std::vector<std::string>;

constexpr int cannotMount = 199;

std::string patterned(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  return data;
}

// A copy that does not fit fails with ERROR_DISK_FULL and leaves no file.
TEST(WriteErrors, AFullDiskIsDiskFull) {
  if (!PosixOnly::available()) GTEST_SKIP() << "a small file system is mounted with POSIX calls";
  TempTree tree;
  tree.writeFile("big.bin", patterned(1024 * 1024));
  tree.makeFolder("small");
  const std::string small = tree.native("small").string();
  const std::string source = tree.path("big.bin");
  const std::string target = tree.path("small\\big.bin");
  const std::string pattern = tree.path("small\\*");
  int code = PosixOnly::runInChild([&] {
    if (!PosixOnly::mountSmallFileSystem(small, 256 * 1024)) return cannotMount;
    if (CopyFileA(source.c_str(), target.c_str(), FALSE)) return 1;
    const DWORD error = GetLastError();
    // Nothing of the copy is left in the small file system.
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    int names = 0;
    if (search != INVALID_HANDLE_VALUE) {
      do ++names;
      while (FindNextFileA(search, &data));
      FindClose(search);
    }
    return names == 2 ? static_cast<int>(error) : 2;  // "." and ".." only
  });
  if (code == cannotMount) GTEST_SKIP() << "this system lets the tests mount nothing (no root, no user namespaces)";
  EXPECT_EQ(code, static_cast<int>(ERROR_DISK_FULL));
}

// Wine reports a read-only file system as ERROR_ACCESS_DENIED for every kind
// of write; so does the layer.
TEST(WriteErrors, AReadOnlyFileSystemIsAccessDenied) {
  if (!PosixOnly::available()) GTEST_SKIP() << "a read-only file system is mounted with POSIX calls";
  TempTree tree;
  tree.writeFile("data/old.txt", "old");
  tree.makeFolder("view");
  const std::string from = tree.native("data").string();
  const std::string onto = tree.native("view").string();
  const std::string old = tree.path("view\\old.txt");
  const std::string copy = tree.path("view\\copy.txt");
  const std::string folder = tree.path("view\\folder");
  int code = PosixOnly::runInChild([&] {
    if (!PosixOnly::bindMount(from, onto, true)) return cannotMount;
    if (CopyFileA(old.c_str(), copy.c_str(), FALSE) || GetLastError() != ERROR_ACCESS_DENIED) return 1;
    if (CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() != ERROR_ACCESS_DENIED) return 2;
    if (DeleteFileA(old.c_str()) || GetLastError() != ERROR_ACCESS_DENIED) return 3;
    if (MoveFileExA(old.c_str(), copy.c_str(), 0) || GetLastError() != ERROR_ACCESS_DENIED) return 4;
    HANDLE file = CreateFileA(old.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) return 5;
    return 0;
  });
  if (code == cannotMount) GTEST_SKIP() << "this system lets the tests mount nothing (no root, no user namespaces)";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(tree.listFolder("data"), Names{"old.txt"});
}

// A component longer than any file system takes (255 bytes on Windows and
// Linux alike).
TEST(WriteErrors, ANameTooLongIsFilenameExcedRange) {
  TempTree tree;
  tree.writeFile("file.txt", "f");
  const std::string name = tree.path(std::string(300, 'n'));
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(CopyFileA(tree.path("file.txt").c_str(), name.c_str(), FALSE));
  // Wine 8's CopyFileA says ERROR_FILE_NOT_FOUND here; its CreateDirectoryA agrees with Windows.
  if (!Wine::isHost()) {
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
  }
  EXPECT_FALSE(CreateDirectoryA(name.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
  EXPECT_EQ(tree.listFolder(""), Names{"file.txt"});
}

}  // namespace
