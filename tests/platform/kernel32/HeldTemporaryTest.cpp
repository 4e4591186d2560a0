// A copy's temporary, written through one handle and held open until it is
// placed: the time the handle sets stays, a move by name carries the held
// file and keeps its identity, a file renamed over the name shows another
// identity than the handle's, and a deletion through the handle then takes
// nothing of that other file.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/TempTree.h"

namespace {

// As the copy opens it: others may read it and the job may move it.
HANDLE createHeld(const std::string& name) {
  return CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                     nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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

TEST(HeldTemporary, KeepsTheTimeItsHandleSetAfterTheWrites) {
  TempTree tree;
  HANDLE held = createHeld(tree.path("t.tmp"));
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
  writeAll(held, "the copy's bytes");
  const FILETIME time = pastTime();
  ASSERT_TRUE(SetFileTime(held, nullptr, nullptr, &time)) << GetLastError();
  EXPECT_TRUE(sameTime(infoOf(held).ftLastWriteTime, time));
  CloseHandle(held);
  EXPECT_TRUE(sameTime(infoAt(tree.path("t.tmp")).ftLastWriteTime, time)) << "the close keeps the time";
}

TEST(HeldTemporary, RefusesATimeThroughAHandleThatMayNotWriteAttributes) {
  TempTree tree;
  tree.writeFile("r.txt", "r");
  HANDLE reading = CreateFileA(tree.path("r.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reading, INVALID_HANDLE_VALUE);
  const FILETIME time = pastTime();
  EXPECT_FALSE(SetFileTime(reading, nullptr, nullptr, &time));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(reading);
}

// The copy moves its temporary by name while holding it, and then looks at
// the target against the handle.
TEST(HeldTemporary, MovesByNameWhileHeldAndKeepsItsIdentity) {
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replacing a file" : "to a new name");
    TempTree tree;
    if (replace) tree.writeFile("target.txt", "an older file");
    HANDLE held = createHeld(tree.path("t.tmp"));
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
    writeAll(held, "the copy's bytes");
    ASSERT_TRUE(MoveFileExA(tree.path("t.tmp").c_str(), tree.path("target.txt").c_str(),
                            replace ? MOVEFILE_REPLACE_EXISTING : 0))
        << GetLastError();
    EXPECT_TRUE(sameFile(infoAt(tree.path("target.txt")), infoOf(held)));
    CloseHandle(held);
    EXPECT_EQ(tree.readFile("target.txt"), "the copy's bytes");
    EXPECT_FALSE(tree.exists("t.tmp"));
  }
}

// Another program that renames its own file over the held temporary leaves
// a name whose file is not the handle's; deleting through the handle then
// leaves that file alone.
TEST(HeldTemporary, AFileRenamedOverItShowsAnotherIdentityAndOutlivesTheHandlesDeletion) {
  TempTree tree;
  HANDLE held = createHeld(tree.path("t.tmp"));
  ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
  writeAll(held, "the copy's bytes");
  tree.writeFile("other.txt", "another user's file");
  ASSERT_TRUE(MoveFileExA(tree.path("other.txt").c_str(), tree.path("t.tmp").c_str(), MOVEFILE_REPLACE_EXISTING))
      << GetLastError();
  EXPECT_FALSE(sameFile(infoAt(tree.path("t.tmp")), infoOf(held)));
  FILE_DISPOSITION_INFO disposition = {TRUE};
  SetFileInformationByHandle(held, FileDispositionInfo, &disposition, sizeof disposition);
  CloseHandle(held);
  EXPECT_EQ(tree.readFile("t.tmp"), "another user's file");
}

}  // namespace
