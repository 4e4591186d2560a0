// Item lists of the special folders and the paths SHGetPathFromIDListA gives
// for them. On Windows the drives folder is a virtual folder without a path;
// on POSIX it stands for the file-system root, whose path is "/", the way a
// drive root's path is "C:\" with its separator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/platform/shell32/BrowseSession.h"
#include "tests/support/PosixOnly.h"

namespace {

TEST(SpecialFolderLocation, DrivesFolderHasAPathOnlyOnPosix) {
  LPITEMIDLIST drives = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives), S_OK);
  ASSERT_NE(drives, nullptr);
  char path[MAX_PATH];
  std::strcpy(path, "untouched");
  BOOL found = SHGetPathFromIDListA(drives, path);
  if (PosixOnly::available()) {
    EXPECT_TRUE(found);
    EXPECT_STREQ(path, "/");
  } else {
    EXPECT_FALSE(found);
    EXPECT_STREQ(path, "");  // a failure leaves an empty string, not the old text
  }
  EXPECT_TRUE(BrowseSession::release(drives));
}

TEST(SpecialFolderLocation, RefusesAFolderItDoesNotKnow) {
  const int noSuchFolder = 0x00FF;
  LPITEMIDLIST list = reinterpret_cast<LPITEMIDLIST>(&list);
  EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(nullptr, noSuchFolder, &list)));
  EXPECT_EQ(list, nullptr);
}

TEST(PathFromIDList, FailsWithoutAList) {
  char path[MAX_PATH];
  std::strcpy(path, "untouched");
  EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
}

// Lists this layer's browser never makes, built by hand: one SHITEMID per
// component, as the layer encodes a path. Windows' lists hold other data, so
// these only mean something on POSIX.
std::vector<BYTE> listOf(const std::vector<std::string>& items) {
  std::vector<BYTE> bytes;
  for (const std::string& item : items) {
    const USHORT size = static_cast<USHORT>(item.size() + sizeof(USHORT));
    bytes.push_back(static_cast<BYTE>(size & 0xFF));
    bytes.push_back(static_cast<BYTE>(size >> 8));
    bytes.insert(bytes.end(), item.begin(), item.end());
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

TEST(PathFromIDList, WritesOnlyPathsOfFileSystemFolders) {
  if (!PosixOnly::available()) GTEST_SKIP() << "hand-made item lists are this layer's encoding";
  struct Case {
    const char* name;
    std::vector<std::string> items;
    const char* path;  // null: SHGetPathFromIDListA fails
  };
  const std::string longName(200, 'x');
  const Case cases[] = {
      {"the root", {}, "/"},
      {"a folder", {"tmp", "a b"}, "/tmp/a b"},
      {"a name with a dot", {".hidden"}, "/.hidden"},
      {"an empty item", {"tmp", ""}, nullptr},
      {"a separator inside an item", {"tmp/x"}, nullptr},
      {"a backslash inside an item", {"tmp\\x"}, nullptr},
      {"a NUL inside an item", {std::string("tm\0p", 4)}, nullptr},
      {"the way up as an item", {"tmp", ".."}, nullptr},
      {"the folder itself as an item", {"."}, nullptr},
      {"a path longer than MAX_PATH - 1", {longName, longName}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> list = listOf(c.items);
    char path[2 * MAX_PATH];
    std::memset(path, '#', sizeof path);
    path[sizeof path - 1] = '\0';
    BOOL found = SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(list.data()), path);
    EXPECT_EQ(found != FALSE, c.path != nullptr);
    EXPECT_STREQ(path, c.path != nullptr ? c.path : "");
    EXPECT_EQ(path[MAX_PATH], '#') << "wrote past the MAX_PATH bytes it was given";
  }
}

}  // namespace
