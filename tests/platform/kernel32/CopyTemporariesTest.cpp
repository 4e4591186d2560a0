// The temporaries of CopyFileA that a killed process left behind go with the
// next copy into their folder; those of a copy still running, and a user's
// files that merely look alike, stay. Only the POSIX layer makes temporaries:
// Windows' CopyFileA writes the target in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/TempTree.h"

namespace {

using Names = std::vector<std::string>;

std::string temporaryOf(unsigned long process, int number) {
  char name[64];
  std::snprintf(name, sizeof name, ".~copy-%lx-%x", process, number);
  return name;
}

TEST(CopyTemporaries, LeftoversOfEndedProcessesGoWithTheNextCopyIntoTheirFolder) {
  if (!PosixOnly::available()) GTEST_SKIP() << "Windows' CopyFileA makes no temporary to leave behind";
  TempTree tree;
  tree.writeFile("source.txt", "new");
  // No process id reaches this; process 1 always runs.
  const std::string ended = temporaryOf(0x7ffffff0ul, 3);
  const std::string running = temporaryOf(1, 5);
  const std::string ours = temporaryOf(GetCurrentProcessId(), 9);
  const Names kept = {".~copy-notes.txt", running, ours, "report.~copy-1.txt"};
  for (const std::string& name : kept) tree.writeFile("out/" + name, "keep");
  tree.writeFile("out/" + ended, "left by a killed copy");
  tree.writeFile("out/.~copy-a1B2c3", "left by an earlier version");

  ASSERT_NE(CopyFileA(tree.path("source.txt").c_str(), tree.path("out/new.txt").c_str(), FALSE), FALSE)
      << GetLastError();

  Names expected = kept;
  expected.push_back("new.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(tree.listFolder("out"), expected);
}

}  // namespace
