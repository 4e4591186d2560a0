// GetVolumeInformationByHandleW on a folder handle: it answers for the
// volume the folder is on, with the serial that the identities of its files
// carry, and FILE_SUPPORTS_EXTENDED_ATTRIBUTES where the file system keeps
// them, which is what tells whether a temporary can carry a mark there.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/TempTree.h"

#ifndef _WIN32
#include <sys/xattr.h>
#endif

namespace {

HANDLE openFolder(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Natively, whether a user attribute can be set on the file.
bool keepsUserAttributes(const TempTree& tree, const std::string& relative) {
#ifdef _WIN32
  (void)tree, (void)relative;
  return false;
#else
  return setxattr(tree.native(relative).c_str(), "user.test.probe", "1", 1, 0) == 0;
#endif
}

TEST(VolumeInformation, AFolderHandleAnswersForItsVolume) {
  TempTree tree;
  tree.makeFolder("folder");
  tree.writeFile("folder/file.txt", "x");
  HANDLE folder = openFolder(tree.path("folder"));
  ASSERT_NE(folder, INVALID_HANDLE_VALUE) << GetLastError();
  DWORD serial = 0;
  DWORD longest = 0;
  DWORD flags = 0;
  const BOOL asked = GetVolumeInformationByHandleW(folder, nullptr, 0, &serial, &longest, &flags, nullptr, 0);
  const DWORD error = GetLastError();
  CloseHandle(folder);
  ASSERT_NE(asked, FALSE) << error;
  EXPECT_GE(longest, 255u);

  HANDLE file = CreateFileA(tree.path("folder/file.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  BY_HANDLE_FILE_INFORMATION info;
  ASSERT_NE(GetFileInformationByHandle(file, &info), FALSE) << GetLastError();
  CloseHandle(file);
  EXPECT_EQ(serial, info.dwVolumeSerialNumber);

  // Wine answers from its own idea of the drive; the flag is pinned where the
  // test can set an attribute itself.
  if (PosixOnly::available()) {
    EXPECT_EQ((flags & FILE_SUPPORTS_EXTENDED_ATTRIBUTES) != 0, keepsUserAttributes(tree, "folder/file.txt"));
  }
}

TEST(VolumeInformation, AClosedHandleIsRefused) {
  TempTree tree;
  HANDLE folder = openFolder(tree.root());
  ASSERT_NE(folder, INVALID_HANDLE_VALUE) << GetLastError();
  CloseHandle(folder);
  DWORD flags = 0;
  EXPECT_EQ(GetVolumeInformationByHandleW(folder, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
