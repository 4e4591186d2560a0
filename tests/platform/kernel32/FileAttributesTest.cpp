// GetFileAttributesA and SetFileAttributesA: the bits the tool relies on
// (DIRECTORY, READONLY, and a valid answer for every existing name) and the
// errors for names that do not exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/SearchResult.h"
#include "tests/support/TempTree.h"

namespace fs = std::filesystem;

namespace {

struct AttributeCase {
  const char* name;  // relative to the tree, exactly as written
  DWORD attributes;
};

class FileAttributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(FileAttributes, ReportsWhatWin32Reports) {
  TempTree tree;
  tree.writeFile("file.txt", "f");
  tree.writeFile("readonly.txt", "r");
  tree.setReadOnly("readonly.txt", true);
  tree.makeFolder("folder/sub");
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetFileAttributesA((tree.root() + "\\" + GetParam().name).c_str()), GetParam().attributes)
      << GetParam().name << ", error " << GetLastError();
}

INSTANTIATE_TEST_SUITE_P(Names, FileAttributes,
                         ::testing::Values(AttributeCase{"file.txt", FILE_ATTRIBUTE_ARCHIVE},
                                           AttributeCase{"readonly.txt",
                                                         FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
                                           AttributeCase{"folder", FILE_ATTRIBUTE_DIRECTORY},
                                           AttributeCase{"folder\\", FILE_ATTRIBUTE_DIRECTORY},
                                           AttributeCase{"folder/sub/", FILE_ATTRIBUTE_DIRECTORY},
                                           AttributeCase{"folder\\\\sub", FILE_ATTRIBUTE_DIRECTORY},
                                           // "." and ".." are resolved on the text first, so the missing
                                           // folder is never looked up.
                                           AttributeCase{"missing\\..\\file.txt", FILE_ATTRIBUTE_ARCHIVE},
                                           AttributeCase{"folder\\sub\\..\\..\\file.txt", FILE_ATTRIBUTE_ARCHIVE},
                                           AttributeCase{"folder\\.", FILE_ATTRIBUTE_DIRECTORY}));

// GetFileAttributesExA gives the same attributes, and the size and times a
// search gives the same name.
TEST_P(FileAttributes, AgreeWithGetFileAttributesEx) {
  TempTree tree;
  tree.writeFile("file.txt", "f");
  tree.writeFile("readonly.txt", "r");
  tree.setReadOnly("readonly.txt", true);
  tree.makeFolder("folder/sub");
  const std::string name = tree.root() + "\\" + GetParam().name;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &data)) << GetParam().name;
  EXPECT_EQ(data.dwFileAttributes, GetParam().attributes) << GetParam().name;
}

TEST(FileAttributesEx, ReportSizeAndTimesAsTheSearchDoes) {
  TempTree tree;
  tree.writeFile("five.txt", "12345");
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA(tree.path("five.txt").c_str(), GetFileExInfoStandard, &data)) << GetLastError();
  SearchResult found = SearchResult::of(tree.path("five.txt"));
  ASSERT_TRUE(found.found());
  const WIN32_FIND_DATAA& entry = found.entries[0];
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, entry.ftLastWriteTime.dwLowDateTime);
  EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, entry.ftLastWriteTime.dwHighDateTime);
  EXPECT_EQ(data.ftCreationTime.dwLowDateTime, entry.ftCreationTime.dwLowDateTime);
  EXPECT_EQ(data.ftCreationTime.dwHighDateTime, entry.ftCreationTime.dwHighDateTime);
  // Only the standard level exists.
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(GetFileAttributesExA(tree.path("five.txt").c_str(), GetFileExMaxInfoLevel, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

struct MissingCase {
  const char* name;  // relative to the tree; "" is the empty name itself
  DWORD error;
};

class MissingAttributes : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingAttributes, AreInvalidWithTheWin32Error) {
  TempTree tree;
  tree.writeFile("file.txt", "f");
  const std::string name = GetParam().name[0] == '\0' ? std::string() : tree.root() + "\\" + GetParam().name;
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetFileAttributesA(name.c_str()), INVALID_FILE_ATTRIBUTES) << GetParam().name;
  EXPECT_EQ(GetLastError(), GetParam().error) << GetParam().name;
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL)) << GetParam().name;
  EXPECT_EQ(GetLastError(), GetParam().error) << GetParam().name;
  WIN32_FILE_ATTRIBUTE_DATA data;
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &data)) << GetParam().name;
  EXPECT_EQ(GetLastError(), GetParam().error) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, MissingAttributes,
                         ::testing::Values(MissingCase{"missing", ERROR_FILE_NOT_FOUND},
                                           MissingCase{"missing\\x", ERROR_PATH_NOT_FOUND},
                                           MissingCase{"file.txt\\x", ERROR_PATH_NOT_FOUND},
                                           MissingCase{"", ERROR_PATH_NOT_FOUND}));

// The copy job clears READONLY with FILE_ATTRIBUTE_NORMAL before it deletes.
TEST(SetAttributes, SetsAndClearsReadOnly) {
  TempTree tree;
  tree.writeFile("file.txt", "f");
  const std::string name = tree.path("file.txt");
  ASSERT_TRUE(SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA(name.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesA(name.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

// Read-only takes every write bit away; writable again gives back the owner's only.
TEST(SetAttributes, MapsReadOnlyToTheWriteBits) {
  if (!PosixOnly::available()) GTEST_SKIP() << "permission bits exist on POSIX only";
  TempTree tree;
  tree.writeFile("file.txt", "f");
  const fs::path file = tree.native("file.txt");
  fs::permissions(file, fs::perms(0664));
  ASSERT_TRUE(SetFileAttributesA(tree.path("file.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0444));
  ASSERT_TRUE(SetFileAttributesA(tree.path("file.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));
}

// A read-only folder would take new files on Windows but not on POSIX, so the
// bit is not applied to folders (Wine ignores it too).
TEST(SetAttributes, LeavesFoldersWritable) {
  TempTree tree;
  tree.makeFolder("folder");
  const std::string name = tree.path("folder");
  ASSERT_TRUE(SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA(name.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  tree.writeFile("folder/new.txt", "n");
  EXPECT_EQ(tree.readFile("folder/new.txt"), "n");
}

// A symbolic link is a reparse point; a link to a folder is also a folder.
TEST(LinkAttributes, MarkLinksAsReparsePoints) {
  TempTree tree;
  tree.writeFile("file.txt", "f");
  tree.makeFolder("folder");
  std::error_code ec;
  fs::create_directory_symlink("folder", tree.native("folder-link"), ec);
  if (ec) GTEST_SKIP() << "cannot make symbolic links here: " << ec.message();
  fs::create_symlink("file.txt", tree.native("file-link"));
  fs::create_symlink("nowhere", tree.native("dangling-link"));
  EXPECT_EQ(GetFileAttributesA(tree.path("folder-link").c_str()),
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
  EXPECT_EQ(GetFileAttributesA(tree.path("file-link").c_str()),
            static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT));
  EXPECT_EQ(GetFileAttributesA(tree.path("dangling-link").c_str()),
            static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT));
}

// A link that leads back to itself cannot be resolved: Windows gives up on
// such a chain of reparse points with ERROR_CANT_RESOLVE_FILENAME.
TEST(LinkAttributes, ALoopOfLinksCannotBeResolved) {
  TempTree tree;
  std::error_code ec;
  fs::create_directory_symlink("loop", tree.native("loop"), ec);
  if (ec) GTEST_SKIP() << "cannot make symbolic links here: " << ec.message();
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetFileAttributesA(tree.path("loop\\inside").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANT_RESOLVE_FILENAME));
}

}  // namespace
