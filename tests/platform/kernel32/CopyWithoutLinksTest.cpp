// CopyFileA on a file system with neither unnamed files, nor hard links, nor
// a rename that refuses to replace (FAT, exFAT, many network shares): the
// copy still arrives whole under its name, refuses an existing target when
// asked to, replaces one otherwise, refuses a read-only one, and leaves no
// other entry behind. Natively the kernel is made to refuse all three in a
// child, as such a file system does; under Wine the same calls give the same
// Win32 answers on whatever the temporary folder is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/TempTree.h"
#include "tests/support/Wine.h"

namespace {

using Names = std::vector<std::string>;

constexpr int copied = 0;
constexpr int refusedAsExisting = 10;
constexpr int refusedAsReadOnly = 11;
constexpr int seamsMissing = 20;

int outcomeOf(BOOL result) {
  if (result != FALSE) return copied;
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_EXISTS) return refusedAsExisting;
  if (error == ERROR_ACCESS_DENIED) return refusedAsReadOnly;
  return 30 + static_cast<int>(error % 200);
}

// The body's outcome, run where the file system lacks all three natively.
int withoutLinks(const std::function<int()>& body) {
  if (!PosixOnly::available()) return body();
  return PosixOnly::runInChild([&] {
    if (!PosixOnly::refuseUnnamedFiles() || !PosixOnly::refuseHardLinks() ||
        !PosixOnly::refuseRenamingWithoutReplacing()) {
      return seamsMissing;
    }
    return body();
  });
}

struct Case {
  const char* what;
  const char* existing;  // nullptr: no target yet
  bool readOnlyTarget;
  BOOL failIfExists;
  int outcome;
  const char* after;  // the target's contents afterwards
};

TEST(CopyWithoutLinks, PlacesWholeCopiesAndRefusesAsWindowsDoes) {
  const Case cases[] = {
      {"a new name", nullptr, false, TRUE, copied, "new contents"},
      {"a new name that may replace", nullptr, false, FALSE, copied, "new contents"},
      {"an existing target kept", "old", false, TRUE, refusedAsExisting, "old"},
      {"an existing target replaced", "old", false, FALSE, copied, "new contents"},
      {"a read-only target", "old", true, FALSE, refusedAsReadOnly, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Wine 8 writes over a read-only target as root (see FileCopy.RefusesAReadOnlyTarget).
    if (c.readOnlyTarget && Wine::isHost()) continue;
    TempTree tree;
    tree.writeFile("source.txt", "new contents");
    tree.makeFolder("out");
    if (c.existing != nullptr) tree.writeFile("out/target.txt", c.existing);
    if (c.readOnlyTarget) tree.setReadOnly("out/target.txt", true);
    const std::string source = tree.path("source.txt");
    const std::string target = tree.path("out/target.txt");
    const int outcome =
        withoutLinks([&] { return outcomeOf(CopyFileA(source.c_str(), target.c_str(), c.failIfExists)); });
    ASSERT_NE(outcome, seamsMissing) << "the kernel here cannot be made to refuse links";
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(tree.readFile("out/target.txt"), c.after);
    EXPECT_EQ(tree.listFolder("out"), (Names{"target.txt"}));
    if (c.readOnlyTarget) tree.setReadOnly("out/target.txt", false);
  }
}

// One job's worth of copies into a folder: each under its own name, then the
// same names again refused, with nothing but the copies left there.
TEST(CopyWithoutLinks, ManyCopiesLeaveOnlyTheirNames) {
  TempTree tree;
  tree.writeFile("source.txt", "bytes");
  tree.makeFolder("out");
  const std::string source = tree.path("source.txt");
  const std::string folder = tree.path("out") + "\\";
  const int outcome = withoutLinks([&] {
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 20; ++i) {
        const std::string target = folder + "f" + std::to_string(i) + ".txt";
        const int one = outcomeOf(CopyFileA(source.c_str(), target.c_str(), TRUE));
        if (one != (round == 0 ? copied : refusedAsExisting)) return 100 + one;
      }
    }
    return copied;
  });
  ASSERT_NE(outcome, seamsMissing) << "the kernel here cannot be made to refuse links";
  EXPECT_EQ(outcome, copied);
  const Names left = tree.listFolder("out");
  EXPECT_EQ(left.size(), 20u);
  for (const std::string& name : left) {
    EXPECT_EQ(name.rfind('f', 0), 0u) << name;
    EXPECT_EQ(tree.readFile("out/" + name), "bytes") << name;
  }
}

}  // namespace
