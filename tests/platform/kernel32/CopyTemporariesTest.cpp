// The temporaries of CopyFileA that a killed process left behind go with the
// next copy into their folder: a file with the exact name of one, whose
// process has ended, and which carries the layer's mark (an extended
// attribute that holds the temporary's own name). Those of a copy still
// running, and a user's files that merely look alike, stay. Only the POSIX
// layer makes temporaries: Windows' CopyFileA writes the target in place.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/TempTree.h"

#ifndef _WIN32
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>

#include <cstddef>
#endif

namespace {

constexpr const char* markName = "user.win32posix.temporary";
// No process id reaches this (Linux stops at 2^22); process 1 always runs.
constexpr unsigned long endedProcess = 0x7ffffff0ul;
constexpr unsigned long runningProcess = 1;

std::string temporaryOf(unsigned long process, int number) {
  char name[64];
  std::snprintf(name, sizeof name, ".~copy-%lx-%x", process, number);
  return name;
}

// Sets the mark as the layer does; false where the file system keeps none.
bool setMark(const TempTree& tree, const std::string& relative, const std::string& value) {
#ifdef _WIN32
  (void)tree, (void)relative, (void)value;
  return false;
#else
  return setxattr(tree.native(relative).c_str(), markName, value.data(), value.size(), 0) == 0;
#endif
}

// Whether the file carries the mark at all.
bool hasMark(const TempTree& tree, const std::string& relative) {
#ifdef _WIN32
  (void)tree, (void)relative;
  return false;
#else
  char value[64];
  return getxattr(tree.native(relative).c_str(), markName, value, sizeof value) >= 0;
#endif
}

// In a child: the kernel kills the process at its first rename, which is
// where a copy that replaces a file has its temporary under a name.
bool killAtRename() {
#ifdef _WIN32
  return false;
#else
  struct sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
  };
  struct sock_fprog filter;
  filter.len = static_cast<unsigned short>(sizeof program / sizeof program[0]);
  filter.filter = program;
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
#endif
}

struct Entry {
  const char* why;
  std::string name;
  std::string mark;  // "" for none
  bool folder;
  bool stays;
};

std::vector<Entry> entries() {
  const std::string ended = temporaryOf(endedProcess, 3);
  const std::string own = temporaryOf(GetCurrentProcessId(), 9);
  const std::string running = temporaryOf(runningProcess, 5);
  return {
      {"a marked leftover of an ended process", ended, ended, false, false},
      {"a user's file named like a temporary, without the mark", ".~copy-1a2b-3", "", false, true},
      {"a user's file named like an ended process's temporary", temporaryOf(endedProcess, 4), "", false, true},
      {"the mark of another name", temporaryOf(endedProcess, 5), temporaryOf(endedProcess, 6), false, true},
      {"a marked temporary of a running process", running, running, false, true},
      {"a marked temporary of this process", own, own, false, true},
      {"a folder", temporaryOf(endedProcess, 7), temporaryOf(endedProcess, 7), true, true},
      {"six letters or digits", ".~copy-a1B2c3", ".~copy-a1B2c3", false, true},
      {"twelve hex digits", ".~copy-0000b34333d7", ".~copy-0000b34333d7", false, true},
      {"upper-case hex", ".~copy-7FFFFFF0-3", ".~copy-7FFFFFF0-3", false, true},
      {"a leading zero", ".~copy-07ffffff0-3", ".~copy-07ffffff0-3", false, true},
      {"more after the number", ".~copy-7ffffff0-3.txt", ".~copy-7ffffff0-3.txt", false, true},
      {"no number", ".~copy-7ffffff0-", ".~copy-7ffffff0-", false, true},
      {"a number too long", ".~copy-7ffffff0-10000000000000000", ".~copy-7ffffff0-10000000000000000", false, true},
      {"a process id too long", ".~copy-17ffffff0-3", ".~copy-17ffffff0-3", false, true},
      {"another prefix", "report.~copy-7ffffff0-3", "report.~copy-7ffffff0-3", false, true},
  };
}

TEST(CopyTemporaries, OnlyMarkedLeftoversOfEndedProcessesGoWithTheNextCopyIntoTheirFolder) {
  if (!PosixOnly::available()) GTEST_SKIP() << "Windows' CopyFileA makes no temporary to leave behind";
  TempTree tree;
  tree.writeFile("source.txt", "new");
  tree.makeFolder("out");
  for (const Entry& entry : entries()) {
    const std::string relative = "out/" + entry.name;
    if (entry.folder) {
      tree.makeFolder(relative);
    } else {
      tree.writeFile(relative, "left");
    }
    if (!entry.mark.empty() && !setMark(tree, relative, entry.mark)) {
      GTEST_SKIP() << "the temporary folder's file system keeps no user attributes";
    }
  }

  ASSERT_NE(CopyFileA(tree.path("source.txt").c_str(), tree.path("out/new.txt").c_str(), FALSE), FALSE)
      << GetLastError();

  for (const Entry& entry : entries()) {
    EXPECT_EQ(tree.exists("out/" + entry.name), entry.stays) << entry.why << ": " << entry.name;
  }
  EXPECT_EQ(tree.readFile("out/new.txt"), "new");
}

// A copy killed while it replaces a file leaves its temporary, marked: where
// it was unnamed until then, where the file system made it write under the
// name from the start, and where it is a read-only copy that a user's
// process (not root) may mark only by lending it write permission. The next
// copy into the folder removes it.
TEST(CopyTemporaries, TheLeftoverOfAKilledCopyIsMarkedAndGoesWithTheNextCopy) {
  if (!PosixOnly::available()) GTEST_SKIP() << "Windows' CopyFileA makes no temporary to leave behind";
  struct Variant {
    const char* name;
    bool unnamed;
    bool readOnlyAsUser;
  };
  for (const Variant& variant : {Variant{"unnamed until linked", true, false},
                                 Variant{"written under its name", false, false},
                                 Variant{"a read-only copy made by a user", true, true}}) {
    SCOPED_TRACE(variant.name);
    TempTree tree;
    tree.writeFile("source.txt", "new");
    tree.writeFile("out/target.txt", "old");
    if (!setMark(tree, "out/target.txt", "probe")) GTEST_SKIP() << "no user attributes here";
#ifndef _WIN32
    removexattr(tree.native("out/target.txt").c_str(), markName);
#endif
    if (variant.readOnlyAsUser) {
      tree.setReadOnly("source.txt", true);
      std::filesystem::permissions(tree.native("out"), std::filesystem::perms::all);
      std::filesystem::permissions(tree.native("out/target.txt"), std::filesystem::perms(0666));
    }
    const int killed = PosixOnly::runInChild([&] {
      if (variant.readOnlyAsUser && !PosixOnly::dropPrivileges()) return 2;
      if (!variant.unnamed && !PosixOnly::refuseUnnamedFiles()) return 2;
      if (!killAtRename()) return 3;
      CopyFileA(tree.path("source.txt").c_str(), tree.path("out/target.txt").c_str(), FALSE);
      return 0;
    });
    ASSERT_EQ(killed, -1) << "the child was not killed at its rename";
    const std::vector<std::string> left = tree.listFolder("out");
    ASSERT_EQ(left.size(), 2u);
    const std::string& temporary = left[0];
    EXPECT_EQ(temporary.rfind(".~copy-", 0), 0u) << temporary;
    EXPECT_TRUE(hasMark(tree, "out/" + temporary));
    EXPECT_EQ(tree.readFile("out/target.txt"), "old");

    ASSERT_NE(CopyFileA(tree.path("source.txt").c_str(), tree.path("out/other.txt").c_str(), FALSE), FALSE)
        << GetLastError();
    EXPECT_EQ(tree.listFolder("out"), (std::vector<std::string>{"other.txt", "target.txt"}));
  }
}

// A replacement goes through a marked temporary name (an unnamed file where
// the file system has them, else a named one); the placed copy carries no mark.
TEST(CopyTemporaries, APlacedCopyCarriesNoMark) {
  if (!PosixOnly::available()) GTEST_SKIP() << "Windows' CopyFileA makes no temporary";
  TempTree tree;
  tree.writeFile("source.txt", "new");
  tree.writeFile("out/unnamed.txt", "old");
  tree.writeFile("out/named.txt", "old");
  if (!setMark(tree, "out/named.txt", "probe")) GTEST_SKIP() << "no user attributes here";
#ifndef _WIN32
  removexattr(tree.native("out/named.txt").c_str(), markName);
#endif

  ASSERT_NE(CopyFileA(tree.path("source.txt").c_str(), tree.path("out/unnamed.txt").c_str(), FALSE), FALSE)
      << GetLastError();
  const int named = PosixOnly::runInChild([&] {
    if (!PosixOnly::refuseUnnamedFiles()) return 2;
    return CopyFileA(tree.path("source.txt").c_str(), tree.path("out/named.txt").c_str(), FALSE) != 0 ? 0 : 1;
  });
  ASSERT_NE(named, 2) << "the kernel cannot be made to refuse unnamed files";
  EXPECT_EQ(named, 0);

  for (const char* name : {"out/unnamed.txt", "out/named.txt"}) {
    EXPECT_EQ(tree.readFile(name), "new") << name;
    EXPECT_FALSE(hasMark(tree, name)) << name;
  }
  EXPECT_EQ(tree.listFolder("out"), (std::vector<std::string>{"named.txt", "unnamed.txt"}));
}

}  // namespace
