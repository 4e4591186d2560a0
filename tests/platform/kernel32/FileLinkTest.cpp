// What a symbolic link to a file shows of itself, and what goes when it is
// deleted, by name and through a handle. The links are made as a POSIX
// program makes them (ln -s), which is how they reach a source tree under
// Wine. Windows and the POSIX layer show the link as a reparse point of its
// own; Wine 8 shows it as the file it points to in every call, and deletes
// that file wherever the link is deleted, by name or by handle, leaving the
// link behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/FileLink.h"
#include "tests/support/FinalPath.h"
#include "tests/support/SearchResult.h"
#include "tests/support/TempTree.h"
#include "tests/support/Wine.h"

namespace {

const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE openFor(const std::string& name, DWORD access, DWORD flags) {
  SetLastError(ERROR_SUCCESS);
  return CreateFileA(name.c_str(), access, shareAll, nullptr, OPEN_EXISTING, flags, nullptr);
}

unsigned long long indexOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

// src\link -> ..\outside\target.txt: a link in a source tree to a file outside it.
class FileLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.writeFile("outside/target.txt", "target");
    tree.makeFolder("src");
    if (!FileLink::make("../outside/target.txt", tree.native("src/link"))) {
      GTEST_SKIP() << "no symbolic links can be made here";
    }
  }

  void TearDown() override { FileLink::removeTreeFromHost(tree.native("")); }

  // What a handle reports, and its final name, with the flags given.
  BY_HANDLE_FILE_INFORMATION informationOf(const std::string& relative, DWORD flags, std::string& name) {
    BY_HANDLE_FILE_INFORMATION info = {};
    HANDLE file = openFor(tree.path(relative), FILE_READ_ATTRIBUTES, flags);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << relative << ": " << GetLastError();
    if (file == INVALID_HANDLE_VALUE) return info;
    EXPECT_TRUE(GetFileInformationByHandle(file, &info)) << GetLastError();
    name = finalPathOf(file);
    CloseHandle(file);
    return info;
  }

  TempTree tree;
};

TEST_F(FileLinkTest, ShowsInASearchAndItsAttributes) {
  SearchResult found = SearchResult::of(tree.path("src\\*"));
  const WIN32_FIND_DATAA* entry = found.entry("link");
  ASSERT_NE(entry, nullptr);
  if (Wine::isHost()) {
    // Wine 8: the target's record, with no reparse point and no tag.
    EXPECT_EQ(entry->dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(entry->dwReserved0, 0u);
    EXPECT_EQ(entry->nFileSizeLow, 6u);
    EXPECT_EQ(GetFileAttributesA(tree.path("src\\link").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    return;
  }
  EXPECT_EQ(entry->dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT));
  // Documented: for a reparse point, dwReserved0 holds its tag.
  EXPECT_EQ(entry->dwReserved0, static_cast<DWORD>(IO_REPARSE_TAG_SYMLINK));
  EXPECT_EQ(GetFileAttributesA(tree.path("src\\link").c_str()),
            static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT));
}

// FILE_FLAG_OPEN_REPARSE_POINT opens the link itself: another file with an
// index of its own, a reparse point tagged as a symbolic link, whose final
// name is its own. Without the flag the handle is the target's.
TEST_F(FileLinkTest, OpensAsItselfOnlyWithOpenReparsePoint) {
  std::string targetName;
  std::string followedName;
  std::string linkName;
  const BY_HANDLE_FILE_INFORMATION target = informationOf("outside/target.txt", 0, targetName);
  const BY_HANDLE_FILE_INFORMATION followed = informationOf("src/link", 0, followedName);
  const BY_HANDLE_FILE_INFORMATION link = informationOf("src/link", FILE_FLAG_OPEN_REPARSE_POINT, linkName);
  std::string folderName;
  informationOf("src", FILE_FLAG_BACKUP_SEMANTICS, folderName);
  EXPECT_EQ(indexOf(followed), indexOf(target));
  EXPECT_EQ(followedName, targetName);

  HANDLE file = openFor(tree.path("src\\link"), FILE_READ_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  FILE_ATTRIBUTE_TAG_INFO tag = {};
  EXPECT_TRUE(GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag)) << GetLastError();
  CloseHandle(file);

  if (Wine::isHost()) {
    // Wine 8 opens the target all the same: its index, its one link, its
    // attributes, no tag, and the target's final name. Only that name tells
    // the link from its target.
    EXPECT_EQ(indexOf(link), indexOf(target));
    EXPECT_EQ(link.nNumberOfLinks, 1u);
    EXPECT_EQ(link.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(tag.FileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(tag.ReparseTag, 0u);
    EXPECT_EQ(linkName, targetName);
    EXPECT_NE(linkName, folderName + "\\link");
    return;
  }
  EXPECT_NE(indexOf(link), indexOf(target));
  EXPECT_NE(link.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
  EXPECT_NE(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
  EXPECT_EQ(tag.ReparseTag, static_cast<DWORD>(IO_REPARSE_TAG_SYMLINK));
  EXPECT_EQ(linkName, folderName + "\\link");
}

enum class Deletion { byName, byHandle, byHandleOfTheLinkItself };

struct DeletionCase {
  const char* what;
  Deletion how;
  bool linkStays;
  bool targetStays;
};

class FileLinkDeletion : public FileLinkTest, public ::testing::WithParamInterface<DeletionCase> {
 protected:
  BOOL remove(Deletion how) {
    const std::string link = tree.path("src\\link");
    if (how == Deletion::byName) return DeleteFileA(link.c_str());
    const DWORD flags = how == Deletion::byHandleOfTheLinkItself ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
    HANDLE file = openFor(link, DELETE | FILE_READ_ATTRIBUTES, flags);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    const BOOL disposed = SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    CloseHandle(file);
    return disposed;
  }
};

TEST_P(FileLinkDeletion, RemovesTheLinkOrWhatItPointsTo) {
  const DeletionCase& c = GetParam();
  ASSERT_TRUE(remove(c.how)) << c.what << ": " << GetLastError();
  const bool targetStays = tree.exists("outside/target.txt");
  // A link whose target is gone is seen by no call under Wine: a new target shows whether it stayed.
  if (!targetStays) tree.writeFile("outside/target.txt", "again");
  const bool linkStays = GetFileAttributesA(tree.path("src\\link").c_str()) != INVALID_FILE_ATTRIBUTES;
  if (Wine::isHost()) {
    // Wine 8 deletes the target every way, the link stays and dangles.
    EXPECT_FALSE(targetStays) << c.what;
    EXPECT_TRUE(linkStays) << c.what;
    return;
  }
  EXPECT_EQ(targetStays, c.targetStays) << c.what;
  EXPECT_EQ(linkStays, c.linkStays) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FileLinkDeletion,
    ::testing::Values(DeletionCase{"DeleteFileA removes the link", Deletion::byName, false, true},
                      DeletionCase{"a followed handle holds the target", Deletion::byHandle, true, false},
                      DeletionCase{"the link's own handle", Deletion::byHandleOfTheLinkItself, false, true}));

// A link whose target is gone is an entry of its folder: Windows lists it,
// as a reparse point, and so does the native layer, so the lister can name
// it. Wine 8 leaves it out of every search, and no name of it opens, so a
// program under Wine cannot see it at all; the job can name only what it
// sees.
TEST(DanglingLink, IsListedWhereverThePlatformShowsLinks) {
  TempTree tree;
  tree.writeFile("target.txt", "t");
  tree.writeFile("plain.txt", "p");
  if (!FileLink::make("target.txt", tree.native("dangling.txt"))) GTEST_SKIP() << "no links can be made here";
  std::filesystem::remove(tree.native("target.txt"));
  std::vector<std::string> listed;
  WIN32_FIND_DATAA entry = {};
  HANDLE search = FindFirstFileA(tree.path("*.txt").c_str(), &entry);
  ASSERT_NE(search, INVALID_HANDLE_VALUE) << GetLastError();
  do {
    listed.push_back(entry.cFileName);
  } while (FindNextFileA(search, &entry) != 0);
  FindClose(search);
  std::sort(listed.begin(), listed.end());
  if (Wine::isHost()) {
    EXPECT_EQ(listed, std::vector<std::string>{"plain.txt"});
    EXPECT_EQ(GetFileAttributesA(tree.path("dangling.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  } else {
    EXPECT_EQ(listed, (std::vector<std::string>{"dangling.txt", "plain.txt"}));
  }
  FileLink::removeTreeFromHost(tree.native(""));
}

}  // namespace
