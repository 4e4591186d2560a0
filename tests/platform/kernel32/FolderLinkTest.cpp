// What a search shows of a symbolic link to a folder made as a POSIX program
// makes it (ln -s), which is how such links reach a source tree under Wine.
// A tree walk tells the links it must not enter by the reparse attribute and
// the tag in dwReserved0.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/FileLink.h"
#include "tests/support/SearchResult.h"
#include "tests/support/TempTree.h"
#include "tests/support/Wine.h"

namespace {

TEST(FolderLink, IsAReparseFolderTaggedAsASymbolicLink) {
  TempTree tree;
  tree.writeFile("target/inner.txt", "i");
  tree.makeFolder("src");
  if (!FileLink::make("../target", tree.native("src/link"))) GTEST_SKIP() << "no symbolic links can be made here";
  const SearchResult found = SearchResult::of(tree.path("src\\*"));
  const DWORD attributes = GetFileAttributesA(tree.path("src\\link").c_str());
  const bool innerSeen = GetFileAttributesA(tree.path("src\\link\\inner.txt").c_str()) == FILE_ATTRIBUTE_ARCHIVE;
  FileLink::removeTreeFromHost(tree.native(""));

  const WIN32_FIND_DATAA* entry = found.entry("link");
  ASSERT_NE(entry, nullptr);
  const DWORD reparseFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  EXPECT_EQ(entry->dwFileAttributes, reparseFolder);
  EXPECT_EQ(attributes, reparseFolder);
  EXPECT_TRUE(innerSeen) << "a path through the link reaches the target's entries";
  if (Wine::isHost()) {
    // Wine 8 marks a link to a folder as a reparse point but gives it no tag.
    EXPECT_EQ(entry->dwReserved0, 0u);
    return;
  }
  // Documented: for a reparse point, dwReserved0 holds its tag.
  EXPECT_EQ(entry->dwReserved0, static_cast<DWORD>(IO_REPARSE_TAG_SYMLINK));
}

}  // namespace
