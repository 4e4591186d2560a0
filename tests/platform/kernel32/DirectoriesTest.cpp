// CreateDirectoryA, RemoveDirectoryA and DeleteFileA: what they do and the
// errors the copy job and the settings dialog look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32.h"
#include "tests/support/TempTree.h"

namespace fs = std::filesystem;

namespace {

struct OperationCase {
  const char* name;  // relative to the tree, exactly as written; "" is the empty name
  DWORD error;       // ERROR_SUCCESS: the call succeeds
};

// The same small tree for every operation.
void build(const TempTree& tree) {
  tree.writeFile("file.txt", "f");
  tree.writeFile("readonly.txt", "r");
  tree.setReadOnly("readonly.txt", true);
  tree.makeFolder("empty");
  tree.makeFolder("empty2");
  tree.writeFile("full/inner.txt", "i");
}

std::string nameIn(const TempTree& tree, const char* name) {
  return name[0] == '\0' ? std::string() : tree.root() + "\\" + name;
}

void expectOutcome(BOOL result, const OperationCase& c) {
  if (c.error == ERROR_SUCCESS) {
    EXPECT_TRUE(result) << c.name << ", error " << GetLastError();
  } else {
    DWORD error = GetLastError();
    EXPECT_FALSE(result) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

class DirectoryCreation : public ::testing::TestWithParam<OperationCase> {};

TEST_P(DirectoryCreation, CreatesOrReportsWhyNot) {
  TempTree tree;
  build(tree);
  SetLastError(ERROR_SUCCESS);
  expectOutcome(CreateDirectoryA(nameIn(tree, GetParam().name).c_str(), nullptr), GetParam());
  if (GetParam().error == ERROR_SUCCESS) {
    EXPECT_TRUE(tree.isFolder(GetParam().name));
  }
}

INSTANTIATE_TEST_SUITE_P(Names, DirectoryCreation,
                         ::testing::Values(OperationCase{"new", ERROR_SUCCESS}, OperationCase{"new\\", ERROR_SUCCESS},
                                           OperationCase{"full/new", ERROR_SUCCESS},
                                           // The copy job takes ERROR_ALREADY_EXISTS to mean "go on",
                                           // also where a file has the name.
                                           OperationCase{"empty", ERROR_ALREADY_EXISTS},
                                           OperationCase{"file.txt", ERROR_ALREADY_EXISTS},
                                           OperationCase{"missing\\new", ERROR_PATH_NOT_FOUND},
                                           OperationCase{"file.txt\\new", ERROR_PATH_NOT_FOUND},
                                           OperationCase{"", ERROR_PATH_NOT_FOUND}));

// The folder chain of the copy job starts at the root, which always exists.
TEST(DirectoryCreationAtRoot, AlreadyExists) {
  TempTree tree;
  const std::string& treeRoot = tree.root();
  const std::string root = treeRoot.size() > 1 && treeRoot[1] == ':' ? treeRoot.substr(0, 3) : std::string("\\");
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(CreateDirectoryA(root.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

class DirectoryRemoval : public ::testing::TestWithParam<OperationCase> {};

TEST_P(DirectoryRemoval, RemovesOnlyEmptyFolders) {
  TempTree tree;
  build(tree);
  SetLastError(ERROR_SUCCESS);
  expectOutcome(RemoveDirectoryA(nameIn(tree, GetParam().name).c_str()), GetParam());
  if (GetParam().error == ERROR_SUCCESS) {
    EXPECT_FALSE(tree.exists(GetParam().name));
  }
  EXPECT_EQ(tree.readFile("full/inner.txt"), "i");
  EXPECT_EQ(tree.readFile("file.txt"), "f");
}

INSTANTIATE_TEST_SUITE_P(Names, DirectoryRemoval,
                         ::testing::Values(OperationCase{"empty", ERROR_SUCCESS},
                                           OperationCase{"empty2\\", ERROR_SUCCESS},
                                           OperationCase{"full", ERROR_DIR_NOT_EMPTY},
                                           OperationCase{"file.txt", ERROR_DIRECTORY},
                                           OperationCase{"missing", ERROR_FILE_NOT_FOUND},
                                           OperationCase{"missing\\x", ERROR_PATH_NOT_FOUND}));

class FileDeletion : public ::testing::TestWithParam<OperationCase> {};

TEST_P(FileDeletion, DeletesOnlyWritableFiles) {
  TempTree tree;
  build(tree);
  SetLastError(ERROR_SUCCESS);
  expectOutcome(DeleteFileA(nameIn(tree, GetParam().name).c_str()), GetParam());
  if (GetParam().error == ERROR_SUCCESS) {
    EXPECT_FALSE(tree.exists(GetParam().name));
  }
  EXPECT_TRUE(tree.isFolder("empty"));
  EXPECT_EQ(tree.readFile("readonly.txt"), "r");
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileDeletion,
    ::testing::Values(OperationCase{"file.txt", ERROR_SUCCESS}, OperationCase{"full/inner.txt", ERROR_SUCCESS},
                      // POSIX would unlink a read-only file; Windows does not.
                      OperationCase{"readonly.txt", ERROR_ACCESS_DENIED}, OperationCase{"empty", ERROR_ACCESS_DENIED},
                      OperationCase{"missing", ERROR_FILE_NOT_FOUND}, OperationCase{"missing\\x", ERROR_PATH_NOT_FOUND},
                      OperationCase{"file.txt\\x", ERROR_PATH_NOT_FOUND}, OperationCase{"", ERROR_PATH_NOT_FOUND}));

// The copy job's second attempt at deleting a read-only source.
TEST(ReadOnlyFileDeletion, SucceedsOnceReadOnlyIsCleared) {
  TempTree tree;
  build(tree);
  const std::string name = tree.path("readonly.txt");
  ASSERT_FALSE(DeleteFileA(name.c_str()));
  ASSERT_TRUE(SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileA(name.c_str()));
  EXPECT_FALSE(tree.exists("readonly.txt"));
}

// Deleting a link removes the link, never what it points to.
TEST(LinkDeletion, RemovesLinksNotTheirTargets) {
  TempTree tree;
  build(tree);
  std::error_code ec;
  fs::create_symlink("file.txt", tree.native("file-link"), ec);
  if (ec) GTEST_SKIP() << "cannot make symbolic links here: " << ec.message();
  fs::create_directory_symlink("full", tree.native("folder-link"));
  EXPECT_TRUE(DeleteFileA(tree.path("file-link").c_str()));
  EXPECT_FALSE(DeleteFileA(tree.path("folder-link").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(RemoveDirectoryA(tree.path("folder-link").c_str()));
  EXPECT_EQ(tree.listFolder(""), (std::vector<std::string>{"empty", "empty2", "file.txt", "full", "readonly.txt"}));
  EXPECT_EQ(tree.readFile("full/inner.txt"), "i");
}

// The settings dialog refuses a separator that would end a folder's name in
// a dot or a space where the platform says it trims them: the folder made is
// the name without them, and a file below the name as asked finds no folder
// there. TempTree looks from outside, on the disk's own names.
TEST(TrimmedFolderName, LosesTrailingDotsAndSpacesOnlyWhereThePlatformSaysSo) {
  for (const char* asked : {"a..", "b .", "c "}) {
    SCOPED_TRACE(asked);
    TempTree tree;
    ASSERT_TRUE(CreateDirectoryA(tree.path(asked).c_str(), nullptr)) << GetLastError();
    const std::string made = platformTrimsPathParts ? std::string(asked, 1) : std::string(asked);
    EXPECT_EQ(tree.listFolder(""), std::vector<std::string>{made});
    HANDLE file = CreateFileA(tree.path(std::string(asked) + "\\x.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (platformTrimsPathParts) {
      EXPECT_EQ(file, INVALID_HANDLE_VALUE);
      EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    } else {
      EXPECT_TRUE(tree.exists(made + "/x.txt"));
    }
  }
}

}  // namespace
