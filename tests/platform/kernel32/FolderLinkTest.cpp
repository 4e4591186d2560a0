// What a search shows of a symbolic link to a folder made as a POSIX program
// makes it (ln -s), which is how such links reach a source tree under Wine.
// A tree walk tells the links it must not enter by the reparse attribute and
// the tag in dwReserved0.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/FileLink.h"
#include "tests/support/TempTree.h"
#include "tests/support/Wine.h"

namespace {

constexpr DWORD untouched = 0x5EED0000u;

struct Found {
  bool listed = false;
  DWORD attributes = 0;
  DWORD tag = 0;
};

// The record of `name` in a search of `pattern`, each record of the search
// filled with a mark first, so that a field the search does not write shows.
Found search(const std::string& pattern, const std::string& name) {
  Found found;
  WIN32_FIND_DATAA entry = {};
  entry.dwReserved0 = untouched;
  HANDLE handle = FindFirstFileA(pattern.c_str(), &entry);
  if (handle == INVALID_HANDLE_VALUE) return found;
  do {
    if (name == entry.cFileName) found = {true, entry.dwFileAttributes, entry.dwReserved0};
    entry.dwReserved0 = untouched;
  } while (FindNextFileA(handle, &entry) != 0);
  FindClose(handle);
  return found;
}

TEST(FolderLink, IsAReparseFolderTaggedAsASymbolicLink) {
  TempTree tree;
  tree.writeFile("target/inner.txt", "i");
  tree.makeFolder("src");
  if (!FileLink::make("../target", tree.native("src/link"))) GTEST_SKIP() << "no symbolic links can be made here";
  const Found link = search(tree.path("src\\*"), "link");
  const DWORD attributes = GetFileAttributesA(tree.path("src\\link").c_str());
  const bool innerSeen = GetFileAttributesA(tree.path("src\\link\\inner.txt").c_str()) == FILE_ATTRIBUTE_ARCHIVE;
  FileLink::removeTreeFromHost(tree.native(""));

  ASSERT_TRUE(link.listed);
  const DWORD reparseFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  EXPECT_EQ(link.attributes, reparseFolder);
  EXPECT_EQ(attributes, reparseFolder);
  EXPECT_TRUE(innerSeen) << "a path through the link reaches the target's entries";
  if (Wine::isHost()) {
    // Wine 8 marks a link to a folder as a reparse point but never writes
    // dwReserved0: the caller's value stays, so a caller that zeroes the
    // record reads no tag.
    EXPECT_EQ(link.tag, untouched);
    return;
  }
  // Documented: for a reparse point, dwReserved0 holds its tag.
  EXPECT_EQ(link.tag, static_cast<DWORD>(IO_REPARSE_TAG_SYMLINK));
}

}  // namespace
