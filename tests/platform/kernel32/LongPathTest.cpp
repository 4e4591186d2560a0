// Names longer than PATH_MAX: Linux refuses them as whole paths, but the file
// system holds such trees, and a copy job that walks one must reach every
// file in it. Windows without its long-path opt-in refuses these names
// (ERROR_PATH_NOT_FOUND or ERROR_FILENAME_EXCED_RANGE), so the rows run on
// the POSIX build only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/DeepTree.h"
#include "tests/support/SearchResult.h"
#include "tests/support/TempTree.h"

namespace {

using Names = std::vector<std::string>;

// Every test gets a fresh folder whose own path is past 4096 characters and passes full names
// below it to the calls under test. deep stages files and reads back what is left, while tree
// supplies short names for copies and moves that cross between the two. The tests pair each
// success with the error or the leftover listing it implies, so a call that fails on length alone
// shows up as a wrong error code.
class LongPath : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test reaches deep while it is
    // still null.
    if (!DeepTree::available()) GTEST_SKIP() << "Windows refuses names past MAX_PATH without its long-path opt-in";
    deep = std::make_unique<DeepTree>(tree.root());
    // The folder alone exceeds the limit, so every name below it does too; on a shorter path the
    // tests could pass without touching the long-name handling.
    ASSERT_GT(deep->folder().size(), 4096u);
  }

  // Declared before deep because members are destroyed in reverse order: the deep folder is built
  // under this root and has to go while the root still stands.
  TempTree tree;
  std::unique_ptr<DeepTree> deep;  // removed before the tree
};

TEST_F(LongPath, FoldersAreMadeSearchedAndRemoved) {
  ASSERT_TRUE(CreateDirectoryA(deep->path("made").c_str(), nullptr)) << GetLastError();
  ASSERT_TRUE(CreateDirectoryA(deep->path("made\\inner").c_str(), nullptr)) << GetLastError();
  EXPECT_EQ(GetFileAttributesA(deep->path("made").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(SearchResult::of(deep->path("made\\*")).names(), (Names{".", "..", "inner"}));
  // made still holds inner, so the removal is refused; the two then go innermost first.
  EXPECT_FALSE(RemoveDirectoryA(deep->path("made").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_TRUE(RemoveDirectoryA(deep->path("made\\inner").c_str())) << GetLastError();
  EXPECT_TRUE(RemoveDirectoryA(deep->path("made").c_str())) << GetLastError();
  EXPECT_EQ(deep->list(), Names{});
}

TEST_F(LongPath, FilesAreFoundCopiedAndDeleted) {
  deep->writeFile("a.txt", "deep contents");
  SearchResult found = SearchResult::of(deep->path("*.txt"));
  ASSERT_TRUE(found.found()) << found.firstError;
  EXPECT_EQ(found.names(), Names{"a.txt"});
  // "deep contents" is 13 characters.
  EXPECT_EQ(found.entries[0].nFileSizeLow, 13u);
  // TRUE means fail if the target exists, so this copy has to create b.txt; the next one, with
  // FALSE, has to overwrite it.
  ASSERT_TRUE(CopyFileA(deep->path("a.txt").c_str(), deep->path("b.txt").c_str(), TRUE)) << GetLastError();
  ASSERT_TRUE(CopyFileA(deep->path("a.txt").c_str(), deep->path("b.txt").c_str(), FALSE)) << GetLastError();
  // Out of the deep tree and back into it.
  ASSERT_TRUE(CopyFileA(deep->path("b.txt").c_str(), tree.path("shallow.txt").c_str(), FALSE)) << GetLastError();
  ASSERT_TRUE(CopyFileA(tree.path("shallow.txt").c_str(), deep->path("c.txt").c_str(), FALSE)) << GetLastError();
  EXPECT_EQ(deep->readFile("c.txt"), "deep contents");
  EXPECT_EQ(tree.readFile("shallow.txt"), "deep contents");
  ASSERT_TRUE(SetFileAttributesA(deep->path("b.txt").c_str(), FILE_ATTRIBUTE_READONLY)) << GetLastError();
  // The archive bit shows although only read-only was set.
  EXPECT_EQ(GetFileAttributesA(deep->path("b.txt").c_str()),
            static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  // Read-only blocks the deletion, so the attribute is cleared before the second try.
  EXPECT_FALSE(DeleteFileA(deep->path("b.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(SetFileAttributesA(deep->path("b.txt").c_str(), FILE_ATTRIBUTE_NORMAL)) << GetLastError();
  EXPECT_TRUE(DeleteFileA(deep->path("b.txt").c_str())) << GetLastError();
  EXPECT_EQ(deep->list(), (Names{"a.txt", "c.txt"}));
}

TEST_F(LongPath, FilesAreOpenedExaminedAndMoved) {
  deep->writeFile("a.txt", "12345");
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA(deep->path("a.txt").c_str(), GetFileExInfoStandard, &data)) << GetLastError();
  EXPECT_EQ(data.nFileSizeLow, 5u);
  // FlushFileBuffers below needs a handle with write access.
  HANDLE file = CreateFileA(deep->path("a.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  BY_HANDLE_FILE_INFORMATION info{};
  EXPECT_TRUE(GetFileInformationByHandle(file, &info)) << GetLastError();
  EXPECT_EQ(info.nFileSizeLow, 5u);
  EXPECT_TRUE(FlushFileBuffers(file)) << GetLastError();
  // Closed before the moves: the handle does not share deletion, and by Win32 rules that blocks a
  // rename.
  CloseHandle(file);
  // Win32 opens a folder only with FILE_FLAG_BACKUP_SEMANTICS; access 0 asks for no reading or
  // writing.
  HANDLE folder = CreateFileA(deep->folder().c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  EXPECT_NE(folder, INVALID_HANDLE_VALUE) << GetLastError();
  CloseHandle(folder);
  ASSERT_TRUE(CreateDirectoryA(deep->path("sub").c_str(), nullptr)) << GetLastError();
  ASSERT_TRUE(MoveFileExA(deep->path("a.txt").c_str(), deep->path("sub\\b.txt").c_str(), MOVEFILE_WRITE_THROUGH))
      << GetLastError();
  // Out to a short name and back in.
  ASSERT_TRUE(MoveFileExA(deep->path("sub\\b.txt").c_str(), tree.path("c.txt").c_str(), 0)) << GetLastError();
  ASSERT_TRUE(MoveFileExA(tree.path("c.txt").c_str(), deep->path("d.txt").c_str(), 0)) << GetLastError();
  // The one file has gone from a.txt through sub\b.txt and c.txt to d.txt, so its contents are
  // checked once, at the end.
  EXPECT_EQ(deep->readFile("d.txt"), "12345");
  EXPECT_EQ(deep->list(), (Names{"d.txt", "sub"}));
  EXPECT_EQ(deep->list("sub"), Names{});
}

// A missing last name gives ERROR_FILE_NOT_FOUND, a missing folder on the way
// ERROR_PATH_NOT_FOUND. The kernel's refusal of an overlong path must not hide that difference,
// which each call here is asked to keep.
TEST_F(LongPath, MissingNamesKeepTheirWin32Errors) {
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetFileAttributesA(deep->path("missing").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA(deep->path("missing\\x").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(SearchResult::of(deep->path("missing\\*")).firstError, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(SearchResult::of(deep->path("none*")).firstError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(CopyFileA(deep->path("missing").c_str(), deep->path("x").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFileA(deep->path("missing").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(CreateDirectoryA(deep->path("missing\\x").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(CreateFileA(deep->path("missing").c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(MoveFileExA(deep->path("missing").c_str(), deep->path("x").c_str(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A handle names its file, and deletes it, however long the name: the
// kernel prints no name past PATH_MAX, so the layer builds it.
TEST_F(LongPath, HandlesNameAndDeleteTheirFiles) {
  deep->writeFile("a.txt", "deep contents");
  const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE folder = CreateFileA(deep->folder().c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // Marking a file for deletion through its handle needs DELETE access.
  HANDLE file = CreateFileA(deep->path("a.txt").c_str(), DELETE | FILE_READ_ATTRIBUTES, shareAll, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(folder, INVALID_HANDLE_VALUE) << GetLastError();
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  std::string names[2];
  HANDLE handles[2] = {folder, file};
  for (int i = 0; i < 2; ++i) {
    // With no buffer the call returns the size needed, terminating null included; with a large
    // enough one it returns the length without it. For a name of 5000 characters that is 5001,
    // then 5000, and the last resize drops the null.
    const DWORD needed = GetFinalPathNameByHandleA(handles[i], nullptr, 0, VOLUME_NAME_NONE);
    ASSERT_GT(needed, 4096u) << GetLastError();
    names[i].resize(needed);
    ASSERT_EQ(GetFinalPathNameByHandleA(handles[i], &names[i][0], needed, VOLUME_NAME_NONE), needed - 1);
    names[i].resize(needed - 1);
  }
  EXPECT_EQ(names[1], names[0] + "/a.txt");
  FILE_DISPOSITION_INFO disposition = {};
  disposition.DeleteFile = TRUE;
  // This only marks the file; it goes when its handle is closed, so the listing is read after
  // that.
  EXPECT_TRUE(SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition))
      << GetLastError();
  CloseHandle(file);
  CloseHandle(folder);
  EXPECT_EQ(deep->list(), Names{});
}

}  // namespace
