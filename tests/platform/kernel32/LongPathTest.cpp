// Names longer than PATH_MAX: Linux refuses them as whole paths, but the file
// system holds such trees, and a copy job that walks one must reach every
// file in it. Windows without its long-path opt-in refuses these names
// (ERROR_PATH_NOT_FOUND or ERROR_FILENAME_EXCED_RANGE), so the rows run on
// the POSIX build only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/DeepTree.h"
#include "tests/support/SearchResult.h"
#include "tests/support/TempTree.h"

namespace {

using Names = std::vector<std::string>;

class LongPath : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DeepTree::available()) GTEST_SKIP() << "Windows refuses names past MAX_PATH without its long-path opt-in";
    deep = std::make_unique<DeepTree>(tree.root());
    ASSERT_GT(deep->folder().size(), 4096u);
  }

  TempTree tree;
  std::unique_ptr<DeepTree> deep;  // removed before the tree
};

TEST_F(LongPath, FoldersAreMadeSearchedAndRemoved) {
  ASSERT_TRUE(CreateDirectoryA(deep->path("made").c_str(), nullptr)) << GetLastError();
  ASSERT_TRUE(CreateDirectoryA(deep->path("made\\inner").c_str(), nullptr)) << GetLastError();
  EXPECT_EQ(GetFileAttributesA(deep->path("made").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(SearchResult::of(deep->path("made\\*")).names(), (Names{".", "..", "inner"}));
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
  EXPECT_EQ(found.entries[0].nFileSizeLow, 13u);
  ASSERT_TRUE(CopyFileA(deep->path("a.txt").c_str(), deep->path("b.txt").c_str(), TRUE)) << GetLastError();
  ASSERT_TRUE(CopyFileA(deep->path("a.txt").c_str(), deep->path("b.txt").c_str(), FALSE)) << GetLastError();
  // Out of the deep tree and back into it.
  ASSERT_TRUE(CopyFileA(deep->path("b.txt").c_str(), tree.path("shallow.txt").c_str(), FALSE)) << GetLastError();
  ASSERT_TRUE(CopyFileA(tree.path("shallow.txt").c_str(), deep->path("c.txt").c_str(), FALSE)) << GetLastError();
  EXPECT_EQ(deep->readFile("c.txt"), "deep contents");
  EXPECT_EQ(tree.readFile("shallow.txt"), "deep contents");
  ASSERT_TRUE(SetFileAttributesA(deep->path("b.txt").c_str(), FILE_ATTRIBUTE_READONLY)) << GetLastError();
  EXPECT_EQ(GetFileAttributesA(deep->path("b.txt").c_str()),
            static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(DeleteFileA(deep->path("b.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(SetFileAttributesA(deep->path("b.txt").c_str(), FILE_ATTRIBUTE_NORMAL)) << GetLastError();
  EXPECT_TRUE(DeleteFileA(deep->path("b.txt").c_str())) << GetLastError();
  EXPECT_EQ(deep->list(), (Names{"a.txt", "c.txt"}));
}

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
}

}  // namespace
