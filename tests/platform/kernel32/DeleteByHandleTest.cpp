// Deleting a file through a handle: CreateFileA with DELETE access, then
// SetFileInformationByHandle(FileDispositionInfo); FileBasicInfo for the
// read-only attribute that stands in the way; and GetFinalPathNameByHandleA,
// by which a caller tells whether the handle's file is still the entry it
// named. Links are in FileLinkTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/FileLink.h"
#include "tests/support/FinalPath.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/TempTree.h"
#include "tests/support/Wine.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE openFor(const std::string& name, DWORD access, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  SetLastError(ERROR_SUCCESS);
  return CreateFileA(name.c_str(), access, shareAll, nullptr, OPEN_EXISTING, flags, nullptr);
}

BOOL dispose(HANDLE file, BOOLEAN remove = TRUE) {
  FILE_DISPOSITION_INFO disposition = {};
  disposition.DeleteFile = remove;
  SetLastError(ERROR_SUCCESS);
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

BOOL setAttributes(HANDLE file, DWORD attributes) {
  FILE_BASIC_INFO basic = {};
  basic.FileAttributes = attributes;
  SetLastError(ERROR_SUCCESS);
  return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
}

struct DispositionCase {
  const char* what;
  bool readOnly;
  DWORD access;
  DWORD error;  // ERROR_SUCCESS: the file goes when the handle closes
};

class DeleteByHandle : public ::testing::TestWithParam<DispositionCase> {};

// Whether the handle's file was examined (GetFileInformationByHandle) before
// its deletion, as a caller does that compares it with what it expects: the
// deletion keeps to the same rules either way.
const bool examinedFirst[] = {false, true};

void examineIf(bool examined, HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (examined) {
    EXPECT_TRUE(GetFileInformationByHandle(file, &info)) << GetLastError();
  }
}

TEST_P(DeleteByHandle, DeletesOrRefusesAsWindowsDocuments) {
  const DispositionCase& c = GetParam();
  for (bool examined : examinedFirst) {
    TempTree tree;
    tree.writeFile("file.txt", "contents");
    tree.writeFile("other.txt", "stays");
    if (c.readOnly) tree.setReadOnly("file.txt", true);
    HANDLE file = openFor(tree.path("file.txt"), c.access);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.what << ": " << GetLastError();
    examineIf(examined, file);
    const BOOL disposed = dispose(file);
    const DWORD error = GetLastError();
    EXPECT_TRUE(CloseHandle(file));
    if (c.error == ERROR_SUCCESS) {
      EXPECT_TRUE(disposed) << c.what << " " << examined << ": " << error;
      EXPECT_EQ(tree.listFolder(""), Names{"other.txt"}) << c.what << " " << examined;
    } else {
      EXPECT_FALSE(disposed) << c.what << " " << examined;
      EXPECT_EQ(error, c.error) << c.what << " " << examined;
      EXPECT_EQ(tree.listFolder(""), (Names{"file.txt", "other.txt"})) << c.what << " " << examined;
      EXPECT_EQ(tree.readFile("file.txt"), "contents") << c.what << " " << examined;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteByHandle,
    ::testing::Values(DispositionCase{"DELETE access", false, DELETE, ERROR_SUCCESS},
                      DispositionCase{"DELETE with attributes", false, DELETE | FILE_READ_ATTRIBUTES, ERROR_SUCCESS},
                      // Documented: the read-only attribute refuses the deletion.
                      DispositionCase{"read-only", true, DELETE | FILE_READ_ATTRIBUTES, ERROR_ACCESS_DENIED},
                      DispositionCase{"no DELETE access", false, FILE_READ_ATTRIBUTES, ERROR_ACCESS_DENIED},
                      DispositionCase{"only reading", false, GENERIC_READ, ERROR_ACCESS_DENIED}));

// The read-only attribute comes off through the same handle, which then deletes.
TEST(DeleteByHandle, AReadOnlyFileGoesOnceItsAttributeIsCleared) {
  TempTree tree;
  tree.writeFile("ro.txt", "r");
  tree.setReadOnly("ro.txt", true);
  HANDLE file = openFor(tree.path("ro.txt"), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  EXPECT_FALSE(dispose(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(setAttributes(file, FILE_ATTRIBUTE_ARCHIVE)) << GetLastError();
  EXPECT_EQ(GetFileAttributesA(tree.path("ro.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_TRUE(dispose(file)) << GetLastError();
  CloseHandle(file);
  EXPECT_EQ(tree.listFolder(""), Names{});
}

TEST(DeleteByHandle, FileBasicInfoSetsTheReadOnlyAttributeAndNeedsTheAccess) {
  TempTree tree;
  tree.writeFile("file.txt", "f");
  HANDLE file = openFor(tree.path("file.txt"), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  ASSERT_TRUE(setAttributes(file, FILE_ATTRIBUTE_READONLY)) << GetLastError();
  EXPECT_EQ(GetFileAttributesA(tree.path("file.txt").c_str()),
            static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  // 0 leaves the attributes as they are.
  ASSERT_TRUE(setAttributes(file, 0)) << GetLastError();
  EXPECT_EQ(GetFileAttributesA(tree.path("file.txt").c_str()),
            static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(setAttributes(file, FILE_ATTRIBUTE_NORMAL)) << GetLastError();
  CloseHandle(file);
  EXPECT_EQ(GetFileAttributesA(tree.path("file.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));

  HANDLE reader = openFor(tree.path("file.txt"), FILE_READ_ATTRIBUTES);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE) << GetLastError();
  const BOOL set = setAttributes(reader, FILE_ATTRIBUTE_READONLY);
  const DWORD error = GetLastError();
  CloseHandle(reader);
  if (Wine::isHost()) {
    // Wine 8 does not check for FILE_WRITE_ATTRIBUTES: the handle sets them.
    EXPECT_TRUE(set);
    EXPECT_EQ(GetFileAttributesA(tree.path("file.txt").c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
    return;
  }
  EXPECT_FALSE(set);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(GetFileAttributesA(tree.path("file.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

// The final name of a handle is its folder's final name and its own, which
// is how a caller checks that the file it holds is the entry it opened.
TEST(FinalPathName, IsTheFoldersFinalNameAndTheFilesOwn) {
  TempTree tree;
  tree.writeFile("sub/file.txt", "f");
  HANDLE folder = openFor(tree.path("sub"), FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
  HANDLE file = openFor(tree.path("sub\\file.txt"), FILE_READ_ATTRIBUTES);
  ASSERT_NE(folder, INVALID_HANDLE_VALUE) << GetLastError();
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  const std::string folderPath = finalPathOf(folder);
  EXPECT_EQ(finalPathOf(file), folderPath + "\\file.txt");
  // Too small a buffer: documented, the size needed, terminator included.
  // Wine 8 leaves the terminator out of it.
  char tiny[4];
  const std::size_t needed = folderPath.size() + std::string("\\file.txt").size() + (Wine::isHost() ? 0 : 1);
  EXPECT_EQ(GetFinalPathNameByHandleA(file, tiny, sizeof tiny, VOLUME_NAME_NONE), needed);
  // A rename while it is open shows under the new name; Wine 8 keeps
  // showing the name the handle was opened by.
  ASSERT_TRUE(MoveFileExA(tree.path("sub\\file.txt").c_str(), tree.path("sub\\renamed.txt").c_str(), 0))
      << GetLastError();
  EXPECT_EQ(finalPathOf(file), folderPath + (Wine::isHost() ? "\\file.txt" : "\\renamed.txt"));
  CloseHandle(file);
  CloseHandle(folder);
}

// The handle holds the file it opened, whatever names it has now: renamed
// after the open, it still goes.
TEST(DeleteByHandle, DeletesTheOpenedFileUnderItsNewName) {
  for (bool examined : examinedFirst) {
    TempTree tree;
    tree.writeFile("a.txt", "opened");
    HANDLE file = openFor(tree.path("a.txt"), DELETE | FILE_READ_ATTRIBUTES);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    examineIf(examined, file);
    ASSERT_TRUE(MoveFileExA(tree.path("a.txt").c_str(), tree.path("moved.txt").c_str(), 0)) << GetLastError();
    EXPECT_TRUE(dispose(file)) << GetLastError();
    CloseHandle(file);
    // Wine 8 removes the name the file was opened by, when the handle
    // closes: that name is gone, and the file stays under its new one.
    EXPECT_EQ(tree.listFolder(""), Wine::isHost() ? Names{"moved.txt"} : Names{}) << examined;
  }
}

// Renames `from` over `to` as a POSIX program would, behind the back of any
// handle open on `to`; false where no program may replace a file that is open.
bool renameOverFromOutside(const TempTree& tree, const std::string& from, const std::string& to) {
  if (Wine::isHost()) return FileLink::renameOverFromHost(tree.native(from), tree.native(to));
  std::error_code error;
  fs::rename(tree.native(from), tree.native(to), error);
  return !error;
}

// Another program puts a new file under the name after the handle was opened:
// Windows deletes the file the handle holds, never the newcomer, and so does
// Wine 8 when it closes the handle. Under Wine a Windows program cannot
// replace the open file (ERROR_ACCESS_DENIED); a POSIX program can.
TEST(DeleteByHandle, AFileRenamedOverTheNameAfterTheOpenStays) {
  for (bool examined : examinedFirst) {
    TempTree tree;
    tree.writeFile("a.txt", "opened");
    tree.writeFile("new.txt", "newcomer");
    HANDLE file = openFor(tree.path("a.txt"), DELETE | FILE_READ_ATTRIBUTES);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    examineIf(examined, file);
    if (Wine::isHost()) {
      EXPECT_FALSE(MoveFileExA(tree.path("new.txt").c_str(), tree.path("a.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    if (!renameOverFromOutside(tree, "new.txt", "a.txt")) {
      CloseHandle(file);
      GTEST_SKIP() << "this system lets no program replace a file that is open";
    }
    EXPECT_TRUE(dispose(file)) << GetLastError();
    CloseHandle(file);
    EXPECT_EQ(tree.listFolder(""), Names{"a.txt"}) << examined;
    EXPECT_EQ(tree.readFile("a.txt"), "newcomer") << examined;
  }
}

// The kernel shows a file that has lost every name by its last one and
// " (deleted)"; a file that is called like that has its name all the same,
// and one that another program replaced under its only name has none.
// Wine 8 keeps giving the name the handle was opened by.
TEST(FinalPathName, OfAFileCalledLikeALostOneAndOfOneThatLostItsName) {
  TempTree tree;
  tree.writeFile("kept (deleted)", "k");
  tree.writeFile("a.txt", "opened");
  tree.writeFile("new.txt", "newcomer");
  HANDLE folder = openFor(tree.root(), FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
  HANDLE kept = openFor(tree.path("kept (deleted)"), FILE_READ_ATTRIBUTES);
  HANDLE lost = openFor(tree.path("a.txt"), FILE_READ_ATTRIBUTES);
  ASSERT_NE(folder, INVALID_HANDLE_VALUE) << GetLastError();
  ASSERT_NE(kept, INVALID_HANDLE_VALUE) << GetLastError();
  ASSERT_NE(lost, INVALID_HANDLE_VALUE) << GetLastError();
  const std::string folderPath = finalPathOf(folder);
  EXPECT_EQ(finalPathOf(kept), folderPath + "\\kept (deleted)");
  if (renameOverFromOutside(tree, "new.txt", "a.txt")) {
    char buffer[MAX_PATH * 2] = {};
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetFinalPathNameByHandleA(lost, buffer, sizeof buffer, VOLUME_NAME_NONE);
    const DWORD error = GetLastError();
    if (Wine::isHost()) {
      EXPECT_NE(length, 0u) << error;
      EXPECT_EQ(finalPathOf(lost), folderPath + "\\a.txt");
    } else {
      EXPECT_EQ(length, 0u) << buffer;
      EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    }
  }
  CloseHandle(lost);
  CloseHandle(kept);
  CloseHandle(folder);
}

// A process made by fork has descriptors of its own: the final name of a
// handle it opens is its file's, whatever the parent holds under the same
// descriptor.
TEST(FinalPathName, InAChildIsTheChildsOwnFile) {
  if (!PosixOnly::available()) GTEST_SKIP() << "the child is made with fork";
  TempTree tree;
  tree.writeFile("a.txt", "parent's");
  tree.writeFile("b.txt", "child's");
  HANDLE folder = openFor(tree.root(), FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
  HANDLE parents = openFor(tree.path("a.txt"), FILE_READ_ATTRIBUTES);
  ASSERT_NE(folder, INVALID_HANDLE_VALUE) << GetLastError();
  ASSERT_NE(parents, INVALID_HANDLE_VALUE) << GetLastError();
  const std::string folderPath = finalPathOf(folder);
  ASSERT_EQ(finalPathOf(parents), folderPath + "\\a.txt");
  const int code = PosixOnly::runInChild([&] {
    // The child's descriptor of a.txt goes, and b.txt may take its number.
    CloseHandle(parents);
    HANDLE childs = openFor(tree.path("b.txt"), FILE_READ_ATTRIBUTES);
    if (childs == INVALID_HANDLE_VALUE) return 2;
    char buffer[MAX_PATH * 2] = {};
    const DWORD length = GetFinalPathNameByHandleA(childs, buffer, sizeof buffer, VOLUME_NAME_NONE);
    std::string name(buffer, length);
    for (char& c : name) {
      if (c == '/') c = '\\';
    }
    return name == folderPath + "\\b.txt" ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(finalPathOf(parents), folderPath + "\\a.txt");
  CloseHandle(parents);
  CloseHandle(folder);
}

}  // namespace
