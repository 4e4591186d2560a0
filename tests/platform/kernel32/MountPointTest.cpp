// A folder on which a file system (or a bind mount) is mounted is a reparse
// point, as a volume mount point is on Windows, so that a walk of a tree that
// stops at reparse points never wanders onto another volume. Symbolic links
// are covered in FileAttributesTest.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/SearchResult.h"
#include "tests/support/TempTree.h"

namespace {

// Exit codes of the child that mounts.
constexpr int cannotMount = 199;

TEST(MountPoint, IsAReparsePointInSearchesAndAttributes) {
  if (!PosixOnly::available()) GTEST_SKIP() << "mounting on a folder is staged with POSIX calls";
  TempTree tree;
  tree.writeFile("elsewhere/inner.txt", "i");
  tree.makeFolder("tree/mounted");
  tree.makeFolder("tree/plain");
  const std::string from = tree.native("elsewhere").string();
  const std::string onto = tree.native("tree/mounted").string();
  const std::string mounted = tree.path("tree\\mounted");
  const std::string plain = tree.path("tree\\plain");
  const std::string pattern = tree.path("tree\\*");
  const DWORD reparseFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  int code = PosixOnly::runInChild([&] {
    if (!PosixOnly::bindMount(from, onto)) return cannotMount;
    if (GetFileAttributesA(mounted.c_str()) != reparseFolder) return 1;
    if (GetFileAttributesA(plain.c_str()) != FILE_ATTRIBUTE_DIRECTORY) return 2;
    SearchResult found = SearchResult::of(pattern);
    const WIN32_FIND_DATAA* entry = found.entry("mounted");
    if (entry == nullptr || entry->dwFileAttributes != reparseFolder) return 3;
    // Documented: a reparse point's tag is in dwReserved0; a volume mount point is tagged as a junction is.
    if (entry->dwReserved0 != static_cast<DWORD>(IO_REPARSE_TAG_MOUNT_POINT)) return 7;
    if (found.entry("plain") == nullptr || found.entry("plain")->dwFileAttributes != FILE_ATTRIBUTE_DIRECTORY) return 4;
    // Inside, the mounted folder's own entries are ordinary again.
    if (GetFileAttributesA((mounted + "\\inner.txt").c_str()) != FILE_ATTRIBUTE_ARCHIVE) return 5;
    SearchResult inside = SearchResult::of(mounted + "\\*");
    if (inside.entry(".") == nullptr || inside.entry(".")->dwFileAttributes != FILE_ATTRIBUTE_DIRECTORY) return 6;
    return 0;
  });
  if (code == cannotMount) GTEST_SKIP() << "this system lets the tests mount nothing (no root, no user namespaces)";
  EXPECT_EQ(code, 0);
}

// The root folder stands for a drive root, which Windows does not mark.
TEST(MountPoint, TheRootIsNoReparsePoint) {
  if (!PosixOnly::available()) GTEST_SKIP() << "a drive root on Windows has its own attributes (hidden, system)";
  EXPECT_EQ(GetFileAttributesA("/"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

}  // namespace
