// CopyFileA: what a copy carries over, when it refuses, and that a copy which
// fails leaves the old target whole and nothing else behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/ScopedCurrentDirectory.h"
#include "tests/support/SearchResult.h"
#include "tests/support/FileElsewhere.h"
#include "tests/support/TempTree.h"
#include "tests/support/Wine.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

std::string patterned(std::size_t size) {
  std::string data(size, '\0');
  unsigned value = 12345;
  for (char& c : data) {
    value = value * 1103515245u + 12345u;
    c = static_cast<char>(value >> 16);
  }
  return data;
}

bool copy(const TempTree& tree, const std::string& from, const std::string& to, BOOL failIfExists) {
  SetLastError(ERROR_SUCCESS);
  return CopyFileA(tree.path(from).c_str(), tree.path(to).c_str(), failIfExists) != FALSE;
}

TEST(FileCopy, OverwritesAnExistingTarget) {
  TempTree tree;
  tree.writeFile("source.txt", "new contents");
  tree.writeFile("target.txt", "old");
  ASSERT_TRUE(copy(tree, "source.txt", "target.txt", FALSE)) << GetLastError();
  EXPECT_EQ(tree.readFile("target.txt"), "new contents");
  EXPECT_EQ(tree.readFile("source.txt"), "new contents");
  EXPECT_EQ(tree.listFolder(""), (Names{"source.txt", "target.txt"}));
}

TEST(FileCopy, FailIfExistsKeepsTheTarget) {
  TempTree tree;
  tree.writeFile("source.txt", "new");
  tree.writeFile("target.txt", "old");
  EXPECT_FALSE(copy(tree, "source.txt", "target.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(tree.readFile("target.txt"), "old");
  EXPECT_TRUE(copy(tree, "source.txt", "fresh.txt", TRUE)) << GetLastError();
  EXPECT_EQ(tree.readFile("fresh.txt"), "new");
  EXPECT_EQ(tree.listFolder(""), (Names{"fresh.txt", "source.txt", "target.txt"}));
}

TEST(FileCopy, CopiesEveryByte) {
  TempTree tree;
  const std::string data = patterned(3 * 1024 * 1024 + 17);
  tree.writeFile("big.bin", data);
  tree.writeFile("empty.bin", "");
  tree.writeFile("empty-target.bin", "not empty");
  ASSERT_TRUE(copy(tree, "big.bin", "big-copy.bin", FALSE)) << GetLastError();
  ASSERT_TRUE(copy(tree, "empty.bin", "empty-target.bin", FALSE)) << GetLastError();
  EXPECT_TRUE(tree.readFile("big-copy.bin") == data);
  EXPECT_EQ(tree.readFile("empty-target.bin"), "");
}

// Between file systems the kernel declines to copy, and the layer reads and writes.
TEST(FileCopy, CopiesAcrossFileSystems) {
  TempTree tree;
  const std::string data = patterned(300 * 1024 + 5);
  const FileElsewhere source(tree.root(), "source", data);
  if (source.empty()) GTEST_SKIP() << "no second file system to copy from";
  ASSERT_TRUE(CopyFileA(source.path().c_str(), tree.path("copy.bin").c_str(), FALSE)) << GetLastError();
  EXPECT_TRUE(tree.readFile("copy.bin") == data);
}

// As the copy job calls it: a source relative to the current directory, a
// target under another folder.
TEST(FileCopy, OpensARelativeSourceAgainstTheCurrentDirectory) {
  TempTree tree;
  tree.writeFile("source/a/b.txt", "b");
  tree.makeFolder("out");
  ScopedCurrentDirectory inSource(tree.native("source"));
  ASSERT_TRUE(CopyFileA("a\\b.txt", tree.path("out\\a.b.txt").c_str(), FALSE)) << GetLastError();
  EXPECT_EQ(tree.readFile("out/a.b.txt"), "b");
}

TEST(FileCopy, KeepsTheTimeOfLastWrite) {
  TempTree tree;
  tree.writeFile("source.txt", "s");
  const fs::file_time_type old = fs::last_write_time(tree.native("source.txt")) - std::chrono::hours(24 * 40);
  fs::last_write_time(tree.native("source.txt"), old);
  ASSERT_TRUE(copy(tree, "source.txt", "target.txt", FALSE)) << GetLastError();
  EXPECT_TRUE(fs::last_write_time(tree.native("target.txt")) == old);
  SearchResult source = SearchResult::of(tree.path("source.txt"));
  SearchResult target = SearchResult::of(tree.path("target.txt"));
  ASSERT_TRUE(source.found() && target.found());
  EXPECT_EQ(target.entries[0].ftLastWriteTime.dwHighDateTime, source.entries[0].ftLastWriteTime.dwHighDateTime);
  EXPECT_EQ(target.entries[0].ftLastWriteTime.dwLowDateTime, source.entries[0].ftLastWriteTime.dwLowDateTime);
}

// Windows copies the attributes, so a read-only source gives a read-only copy.
TEST(FileCopy, CarriesReadOnlyOver) {
  TempTree tree;
  tree.writeFile("source.txt", "s");
  tree.setReadOnly("source.txt", true);
  ASSERT_TRUE(copy(tree, "source.txt", "target.txt", FALSE)) << GetLastError();
  EXPECT_EQ(GetFileAttributesA(tree.path("target.txt").c_str()),
            static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(tree.readFile("target.txt"), "s");
}

TEST(FileCopy, CarriesThePermissionBitsOver) {
  if (!PosixOnly::available()) GTEST_SKIP() << "permission bits exist on POSIX only";
  TempTree tree;
  tree.writeFile("tool.sh", "#!/bin/sh\n");
  tree.writeFile("target.sh", "old");
  fs::permissions(tree.native("tool.sh"), fs::perms(0750));
  fs::permissions(tree.native("target.sh"), fs::perms(0666));
  ASSERT_TRUE(copy(tree, "tool.sh", "target.sh", FALSE)) << GetLastError();
  EXPECT_EQ(fs::status(tree.native("target.sh")).permissions(), fs::perms(0750));
}

// A new target gets the source's bits exactly, whether the process's
// file-creation mask would keep them (then no extra call is needed) or strip
// some (group and other write under the usual 022).
TEST(FileCopy, GivesANewTargetTheSourcesPermissionBitsWhateverTheCreationMask) {
  if (!PosixOnly::available()) GTEST_SKIP() << "permission bits exist on POSIX only";
  TempTree tree;
  for (unsigned mode : {0777u, 0775u, 0666u, 0644u, 0640u, 0711u, 0600u, 0444u}) {
    const std::string source = "source-" + std::to_string(mode);
    const std::string target = "target-" + std::to_string(mode);
    tree.writeFile(source, "bits");
    fs::permissions(tree.native(source), fs::perms(mode));
    ASSERT_TRUE(copy(tree, source, target, TRUE)) << mode << ": " << GetLastError();
    EXPECT_EQ(fs::status(tree.native(target)).permissions(), fs::perms(mode)) << std::oct << mode;
  }
}

struct RefusalCase {
  const char* source;
  const char* target;
  BOOL failIfExists;
  DWORD error;
};

class FileCopyRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FileCopyRefusal, FailsWithTheWin32ErrorAndChangesNothing) {
  TempTree tree;
  tree.writeFile("source.txt", "s");
  tree.writeFile("target.txt", "t");
  tree.writeFile("folder/inner.txt", "i");
  const RefusalCase& c = GetParam();
  const std::string source = c.source[0] == '\0' ? std::string() : tree.path(c.source);
  const std::string target = c.target[0] == '\0' ? std::string() : tree.path(c.target);
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(CopyFileA(source.c_str(), target.c_str(), c.failIfExists)) << c.source << " -> " << c.target;
  EXPECT_EQ(GetLastError(), c.error) << c.source << " -> " << c.target;
  EXPECT_EQ(tree.listFolder(""), (Names{"folder", "source.txt", "target.txt"}));
  EXPECT_EQ(tree.listFolder("folder"), Names{"inner.txt"});
  EXPECT_EQ(tree.readFile("target.txt"), "t");
}

INSTANTIATE_TEST_SUITE_P(Cases, FileCopyRefusal,
                         ::testing::Values(RefusalCase{"missing.txt", "new.txt", FALSE, ERROR_FILE_NOT_FOUND},
                                           RefusalCase{"missing\\a.txt", "new.txt", FALSE, ERROR_PATH_NOT_FOUND},
                                           RefusalCase{"folder", "new.txt", FALSE, ERROR_ACCESS_DENIED},
                                           RefusalCase{"source.txt", "missing\\new.txt", FALSE, ERROR_PATH_NOT_FOUND},
                                           RefusalCase{"source.txt", "folder", FALSE, ERROR_ACCESS_DENIED},
                                           RefusalCase{"source.txt", "folder\\", FALSE, ERROR_ACCESS_DENIED},
                                           RefusalCase{"source.txt", "folder", TRUE, ERROR_FILE_EXISTS},
                                           RefusalCase{"source.txt", "", FALSE, ERROR_PATH_NOT_FOUND},
                                           RefusalCase{"", "new.txt", FALSE, ERROR_PATH_NOT_FOUND}));

// Windows cannot open the file for writing while it reads it, so it reports a
// sharing violation for every name that reaches the same file; here it is the
// same device and inode. The file must come through untouched.
TEST(FileCopy, OntoTheSameFileFailsWhateverTheSpelling) {
  TempTree tree;
  tree.writeFile("x.txt", "precious");
  tree.makeFolder("sub");
  std::vector<std::string> spellings = {"x.txt", "sub\\..\\x.txt", ".\\x.txt", "sub/../x.txt"};
  // Another case of the name is the same file only where the file system ignores case.
  std::error_code ec;
  if (fs::exists(tree.native("X.TXT"), ec)) spellings.push_back("X.TXT");
  fs::create_hard_link(tree.native("x.txt"), tree.native("hard.txt"), ec);
  const bool hardLinked = !ec;
  if (hardLinked) spellings.push_back("hard.txt");
  for (const std::string& spelling : spellings) {
    EXPECT_FALSE(CopyFileA(tree.path("x.txt").c_str(), (tree.root() + "\\" + spelling).c_str(), FALSE)) << spelling;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << spelling;
    EXPECT_EQ(tree.readFile("x.txt"), "precious") << spelling;
  }
  // With failIfExists the existing target is reason enough.
  EXPECT_FALSE(copy(tree, "x.txt", "x.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(tree.readFile("x.txt"), "precious");
  const Names expected = hardLinked ? Names{"hard.txt", "sub", "x.txt"} : Names{"sub", "x.txt"};
  EXPECT_EQ(tree.listFolder(""), expected);
}

// Documented: "If the destination file already exists and has the
// FILE_ATTRIBUTE_HIDDEN or FILE_ATTRIBUTE_READONLY attribute set, this function
// fails with ERROR_ACCESS_DENIED."
TEST(FileCopy, RefusesAReadOnlyTarget) {
  TempTree tree;
  tree.writeFile("source.txt", "new");
  tree.writeFile("target.txt", "old");
  tree.setReadOnly("target.txt", true);
  if (Wine::isHost()) {
    // Wine 8 does not look at the attribute: it opens the target for writing
    // as the POSIX write bits allow, which a process run as root passes. Then
    // it overwrites the contents and succeeds, and the target stays read-only.
    HANDLE probe = CreateFileA(tree.path("target.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool opensForWriting = probe != INVALID_HANDLE_VALUE;
    if (opensForWriting) CloseHandle(probe);
    EXPECT_EQ(copy(tree, "source.txt", "target.txt", FALSE), opensForWriting);
    EXPECT_EQ(tree.readFile("target.txt"), opensForWriting ? "new" : "old");
    EXPECT_EQ(GetFileAttributesA(tree.path("target.txt").c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
    return;
  }
  EXPECT_FALSE(copy(tree, "source.txt", "target.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(tree.readFile("target.txt"), "old");
  EXPECT_EQ(GetFileAttributesA(tree.path("target.txt").c_str()),
            static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(tree.listFolder(""), (Names{"source.txt", "target.txt"}));
}

// A copy that breaks off half-way (here: the process may not write files
// beyond 64 KiB) must leave the old target whole, or no target, and no
// temporary file. The kernel signals such a write with SIGXFSZ, which would
// kill the process; the layer ignores it, so the child lives to report the
// error.
TEST(FileCopy, ThatFailsHalfWayLeavesTheOldTargetAndNoTemporaryFile) {
  if (!PosixOnly::available()) GTEST_SKIP() << "no way to make a copy fail half-way without a POSIX file-size limit";
  TempTree tree;
  tree.writeFile("source.bin", patterned(1024 * 1024));
  tree.writeFile("target.bin", "old");
  for (const char* target : {"target.bin", "new.bin"}) {
    const std::string source = tree.path("source.bin");
    const std::string name = tree.path(target);
    int code = PosixOnly::runInChild([&] {
      if (!PosixOnly::limitFileSize(64 * 1024)) return 200;
      return CopyFileA(source.c_str(), name.c_str(), FALSE) ? 0 : static_cast<int>(GetLastError());
    });
    EXPECT_EQ(code, static_cast<int>(ERROR_FILE_TOO_LARGE)) << target;
    EXPECT_EQ(tree.readFile("target.bin"), "old");
    EXPECT_EQ(tree.listFolder(""), (Names{"source.bin", "target.bin"})) << target;
  }
}

// Where the file system makes no unnamed files, the copy is written under a
// temporary name and renamed into place: the results are the same, and no
// temporary name stays behind.
// Also where it cannot rename without replacing either: the temporary is
// then linked to the new name, which refuses an existing one just as well.
TEST(FileCopy, WorksWhereTheFileSystemHasNoUnnamedFiles) {
  if (!PosixOnly::available()) GTEST_SKIP() << "unnamed files are a POSIX matter";
  for (bool renamesWithoutReplacing : {true, false}) {
    TempTree tree;
    tree.writeFile("source.txt", "new");
    tree.writeFile("target.txt", "old");
    tree.writeFile("kept.txt", "kept");
    const std::string source = tree.path("source.txt");
    const std::string target = tree.path("target.txt");
    const std::string fresh = tree.path("fresh.txt");
    const std::string kept = tree.path("kept.txt");
    int code = PosixOnly::runInChild([&] {
      if (!PosixOnly::refuseUnnamedFiles()) return 200;
      if (!renamesWithoutReplacing && !PosixOnly::refuseRenamingWithoutReplacing()) return 201;
      if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) return 1;
      if (!CopyFileA(source.c_str(), fresh.c_str(), TRUE)) return 2;
      if (CopyFileA(source.c_str(), kept.c_str(), TRUE) || GetLastError() != ERROR_FILE_EXISTS) return 3;
      return 0;
    });
    EXPECT_EQ(code, 0) << renamesWithoutReplacing;
    EXPECT_EQ(tree.readFile("target.txt"), "new") << renamesWithoutReplacing;
    EXPECT_EQ(tree.readFile("fresh.txt"), "new") << renamesWithoutReplacing;
    EXPECT_EQ(tree.readFile("kept.txt"), "kept") << renamesWithoutReplacing;
    EXPECT_EQ(tree.listFolder(""), (Names{"fresh.txt", "kept.txt", "source.txt", "target.txt"}))
        << renamesWithoutReplacing;
  }
}

// Before Linux 6.10, linking an unnamed file by its descriptor alone needed a
// capability that a user's process lacks; the copy then links it through /proc.
TEST(FileCopy, WorksForAnUnprivilegedUser) {
  if (!PosixOnly::available()) GTEST_SKIP() << "dropping privileges is a POSIX matter";
  TempTree tree;
  tree.writeFile("source.txt", "new");
  tree.writeFile("open/target.txt", "old");
  fs::permissions(tree.native("open"), fs::perms::all);
  fs::permissions(tree.native("open/target.txt"), fs::perms(0666));
  const std::string source = tree.path("source.txt");
  const std::string target = tree.path("open\\target.txt");
  const std::string fresh = tree.path("open\\fresh.txt");
  int code = PosixOnly::runInChild([&] {
    if (!PosixOnly::dropPrivileges()) return 200;
    if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) return 1;
    return CopyFileA(source.c_str(), fresh.c_str(), TRUE) ? 0 : 2;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(tree.readFile("open/target.txt"), "new");
  EXPECT_EQ(tree.readFile("open/fresh.txt"), "new");
  EXPECT_EQ(tree.listFolder("open"), (Names{"fresh.txt", "target.txt"}));
}

// Where the kernel will not link a file by its descriptor, the copy links
// its unnamed file through /proc/self/fd.
TEST(FileCopy, LinksThroughProcWhereLinkingByDescriptorIsRefused) {
  if (!PosixOnly::available()) GTEST_SKIP() << "unnamed files are a POSIX matter";
  TempTree tree;
  tree.writeFile("source.txt", "new");
  tree.writeFile("target.txt", "old");
  const std::string source = tree.path("source.txt");
  const std::string target = tree.path("target.txt");
  const std::string fresh = tree.path("fresh.txt");
  int code = PosixOnly::runInChild([&] {
    if (!PosixOnly::refuseLinkingByDescriptor()) return 200;
    if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) return 1;
    return CopyFileA(source.c_str(), fresh.c_str(), TRUE) ? 0 : 2;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(tree.readFile("target.txt"), "new");
  EXPECT_EQ(tree.readFile("fresh.txt"), "new");
  EXPECT_EQ(tree.listFolder(""), (Names{"fresh.txt", "source.txt", "target.txt"}));
}

// Killed at any moment, a copy leaves either no target or the whole one, and
// no other name: the data goes into an unnamed file until it is complete.
TEST(FileCopy, KilledAtAnyMomentLeavesNoPartialFile) {
  if (!PosixOnly::available()) GTEST_SKIP() << "no way to kill a copy in flight from a test on Windows";
  TempTree tree;
  const std::string data = patterned(32 * 1024 * 1024);
  tree.writeFile("source.bin", data);
  const std::string source = tree.path("source.bin");
  for (unsigned delay : {0u, 1u, 2u, 4u, 8u, 16u}) {
    const std::string target = tree.path("target-" + std::to_string(delay) + ".bin");
    PosixOnly::killChildAfter(delay, [&] {
      for (;;) CopyFileA(source.c_str(), target.c_str(), FALSE);
    });
  }
  for (const std::string& name : tree.listFolder("")) {
    if (name == "source.bin") continue;
    EXPECT_EQ(name.rfind("target-", 0), 0u) << name;
    EXPECT_TRUE(tree.readFile(name) == data) << name << " is incomplete";
  }
}

}  // namespace
