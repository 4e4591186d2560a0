// A copy's temporary, written through one handle and held open through a
// second until it is placed: the time the writing handle sets stays, the
// second opens while the first still writes and shows the same file (by its
// 128-bit id too, which alone tells it), a move
// by name carries the held file and keeps its identity, a file renamed over
// the name shows another identity than the handle's, and a deletion through
// the handle then takes nothing of that other file.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/win32.h"
#include "tests/support/TempTree.h"

namespace {

// As the copy makes it: others may read it, nobody else may write to it.
HANDLE createWriting(const std::string& name) {
  return CreateFileA(name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// As the copy holds it once written: neither reading nor writing, so that a
// move by name shares with it.
HANDLE hold(const std::string& name) {
  return CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

void writeAll(HANDLE file, const std::string& bytes) {
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  ASSERT_EQ(written, bytes.size());
}

BY_HANDLE_FILE_INFORMATION infoOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info = {};
  EXPECT_TRUE(GetFileInformationByHandle(file, &info)) << GetLastError();
  return info;
}

// What a look by name sees, through a handle of its own that disturbs nobody.
BY_HANDLE_FILE_INFORMATION infoAt(const std::string& name) {
  HANDLE file = CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE) << name << ": " << GetLastError();
  BY_HANDLE_FILE_INFORMATION info = infoOf(file);
  CloseHandle(file);
  return info;
}

bool sameId(HANDLE one, HANDLE other) {
  FILE_ID_INFO a = {};
  FILE_ID_INFO b = {};
  EXPECT_TRUE(GetFileInformationByHandleEx(one, FileIdInfo, &a, sizeof a)) << GetLastError();
  EXPECT_TRUE(GetFileInformationByHandleEx(other, FileIdInfo, &b, sizeof b)) << GetLastError();
  return a.VolumeSerialNumber == b.VolumeSerialNumber &&
         std::equal(std::begin(a.FileId.Identifier), std::end(a.FileId.Identifier), std::begin(b.FileId.Identifier));
}

bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

bool sameTime(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// 2021-03-04 05:06:07.5 UTC, a time no test run writes by itself.
FILETIME pastTime() {
  const ULONGLONG intervals = 132592119675000000ULL;
  return FILETIME{static_cast<DWORD>(intervals & 0xFFFFFFFFu), static_cast<DWORD>(intervals >> 32)};
}

// "the copy's bytes" written through one handle, then held through the other.
HANDLE writtenAndHeld(const std::string& name) {
  HANDLE writing = createWriting(name);
  if (writing == INVALID_HANDLE_VALUE) return writing;
  DWORD written = 0;
  WriteFile(writing, "the copy's bytes", 16, &written, nullptr);
  HANDLE held = hold(name);
  CloseHandle(writing);
  return held;
}

TEST(HeldTemporary, KeepsTheTimeItsHandleSetAfterTheWrites) {
  TempTree tree;
  HANDLE writing = createWriting(tree.path("t.tmp"));
  ASSERT_NE(writing, INVALID_HANDLE_VALUE) << GetLastError();
  writeAll(writing, "the copy's bytes");
  const FILETIME time = pastTime();
  ASSERT_TRUE(SetFileTime(writing, nullptr, nullptr, &time)) << GetLastError();
  EXPECT_TRUE(sameTime(infoOf(writing).ftLastWriteTime, time));
  HANDLE held = hold(tree.path("t.tmp"));
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
  EXPECT_TRUE(sameFile(infoOf(held), infoOf(writing)));
  EXPECT_TRUE(sameId(held, writing));
  CloseHandle(writing);
  EXPECT_TRUE(sameTime(infoOf(held).ftLastWriteTime, time));
  CloseHandle(held);
  EXPECT_TRUE(sameTime(infoAt(tree.path("t.tmp")).ftLastWriteTime, time)) << "the close keeps the time";
}

// The copy moves its temporary by name while holding it, and then looks at
// the target against the identity the handle reported before the move.
// Wine reports volume serial 0 through a handle whose file was moved since
// (it finds the volume by the name the handle was opened by), so the
// identity is read before the move, not after.
TEST(HeldTemporary, MovesByNameWhileHeldAndKeepsItsIdentity) {
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replacing a file" : "to a new name");
    TempTree tree;
    if (replace) tree.writeFile("target.txt", "an older file");
    HANDLE held = writtenAndHeld(tree.path("t.tmp"));
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
    const BY_HANDLE_FILE_INFORMATION before = infoOf(held);
    ASSERT_TRUE(MoveFileExA(tree.path("t.tmp").c_str(), tree.path("target.txt").c_str(),
                            replace ? MOVEFILE_REPLACE_EXISTING : 0))
        << GetLastError();
    EXPECT_TRUE(sameFile(infoAt(tree.path("target.txt")), before));
    CloseHandle(held);
    EXPECT_EQ(tree.readFile("target.txt"), "the copy's bytes");
    EXPECT_FALSE(tree.exists("t.tmp"));
  }
}

// Another program that moves the held temporary away and puts a file of its
// own under the name leaves a name whose file is not the handle's; deleting
// through the handle then leaves that other file alone. Windows documents
// that the held file goes, wherever it was moved; Wine 8 leaves it under its
// new name, so what became of it is not pinned here.
TEST(HeldTemporary, AFilePutUnderItsNameShowsAnotherIdentityAndOutlivesTheHandlesDeletion) {
  TempTree tree;
  HANDLE held = writtenAndHeld(tree.path("t.tmp"));
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
  const BY_HANDLE_FILE_INFORMATION before = infoOf(held);
  tree.writeFile("other.txt", "another user's file");
  ASSERT_TRUE(MoveFileExA(tree.path("t.tmp").c_str(), tree.path("away.tmp").c_str(), 0)) << GetLastError();
  ASSERT_TRUE(MoveFileExA(tree.path("other.txt").c_str(), tree.path("t.tmp").c_str(), 0)) << GetLastError();
  EXPECT_FALSE(sameFile(infoAt(tree.path("t.tmp")), before));
  FILE_DISPOSITION_INFO disposition = {TRUE};
  EXPECT_TRUE(SetFileInformationByHandle(held, FileDispositionInfo, &disposition, sizeof disposition))
      << GetLastError();
  CloseHandle(held);
  EXPECT_EQ(tree.readFile("t.tmp"), "another user's file");
}

// A Win32 program cannot replace the held temporary by a rename: Windows
// refuses to replace a file that is open. Only a program outside Win32 (a
// Linux process of another user, under Wine) can, which the copy's look at
// the name catches. POSIX replaces an open file; the native build makes no
// temporaries, so nothing of it depends on either.
TEST(HeldTemporary, ARenameOverItIsRefusedWhereWindowsRules) {
  if (platformCopyFileIsWhole) GTEST_SKIP() << "POSIX replaces an open file; the native copy holds no temporary";
  TempTree tree;
  HANDLE held = writtenAndHeld(tree.path("t.tmp"));
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
  tree.writeFile("other.txt", "another user's file");
  EXPECT_FALSE(MoveFileExA(tree.path("other.txt").c_str(), tree.path("t.tmp").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(held);
  EXPECT_EQ(tree.readFile("t.tmp"), "the copy's bytes");
}

}  // namespace
