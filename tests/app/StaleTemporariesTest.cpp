// What a job removes from a folder before it writes there, and what it never
// replaces: only the temporaries that ended processes left, never a user's
// file of a like name, a running job's temporary or one of the job's own
// sources; and no read-only file, on either build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/JobSummary.h"
#include "app/NotCopiedReason.h"
#include "app/PlacedCopy.h"
#include "tests/app/CopyJobFixture.h"

namespace {

using Files = std::map<std::string, std::string>;
using Names = std::vector<std::string>;

// No process has this id: Linux stops at 2^22, Windows far below it.
constexpr unsigned long endedProcess = 0x7ffffff0ul;

std::string temporaryOf(unsigned long process, int number) {
  char name[64];
  std::snprintf(name, sizeof name, "~kelvane-%lx-%x.tmp", process, number);
  return name;
}

struct Entry {
  const char* why;
  std::string name;
  bool folder = false;
  bool readOnly = false;
  bool listed = false;  // the job lists it as a source
  bool goes = false;
};

// Names differ in more than case: on Windows two of them would be one file.
std::vector<Entry> entries() {
  return {
      {"a leftover of an ended process", temporaryOf(endedProcess, 1), false, false, false, true},
      {"a read-only leftover", temporaryOf(endedProcess, 2), false, true, false, true},
      {"a listed source named like a leftover", temporaryOf(endedProcess, 3), false, false, true, false},
      {"this process's own", temporaryOf(GetCurrentProcessId(), 1), false, false, false, false},
      {"a folder", temporaryOf(endedProcess, 4), true, false, false, false},
      {"a user's notes", "~kelvane-notes.tmp", false, false, false, false},
      {"no process id", "~kelvane-0a1b2c.tmp", false, false, false, false},
      {"a leading zero", "~kelvane-07ffffff0-5.tmp", false, false, false, false},
      {"upper-case hex", "~kelvane-7FFFFFF0-6.tmp", false, false, false, false},
      {"an upper-case suffix", "~kelvane-7ffffff0-7.TMP", false, false, false, false},
      {"no number", "~kelvane-7ffffff0-.tmp", false, false, false, false},
      {"a number too long", "~kelvane-7ffffff0-100000000.tmp", false, false, false, false},
  };
}

class StaleTemporariesTest : public CopyJobFixture {};

TEST_F(StaleTemporariesTest, OnlyLeftoversOfEndedProcessesThatAreNoListedSourceGo) {
  for (const Entry& entry : entries()) {
    if (entry.folder) {
      tree.makeFolder("out/" + entry.name);
    } else {
      tree.writeFile("out/" + entry.name, "left");
    }
    if (entry.readOnly) tree.setReadOnly("out/" + entry.name, true);
  }
  const std::string folder = tree.path("out") + "\\";
  Names asked;

  PlacedCopy::removeStale(folder, [&](const std::string& path) {
    asked.push_back(path);
    for (const Entry& entry : entries()) {
      if (entry.listed && path == folder + entry.name) return true;
    }
    return false;
  });

  Names leftovers;
  for (const Entry& entry : entries()) {
    EXPECT_NE(tree.exists("out/" + entry.name), entry.goes) << entry.why << ": " << entry.name;
    if (entry.goes || entry.listed) leftovers.push_back(folder + entry.name);
    if (entry.readOnly && !entry.goes) tree.setReadOnly("out/" + entry.name, false);
  }
  // Only a name that a leftover has, of a process that ended, is asked about.
  std::sort(asked.begin(), asked.end());
  std::sort(leftovers.begin(), leftovers.end());
  EXPECT_EQ(asked, leftovers);
}

// The destination inside the source: what looks like a leftover there is a
// source of the job, and is copied, not removed.
TEST_F(StaleTemporariesTest, SourcesInsideTheDestinationThatLookLikeLeftoversAreCopied) {
  const std::string first = temporaryOf(endedProcess, 1);
  const std::string second = temporaryOf(endedProcess, 2);
  tree.writeFile("src/a.txt", "a");
  tree.writeFile("src/out/" + first, "first");
  tree.writeFile("src/out/" + second, "second");
  settle(tree.path("src/out"), ".", "*", false);

  runJob();

  EXPECT_TRUE(dialog.report.notCopied.empty()) << jobSummary(dialog.report);
  EXPECT_EQ(dialog.report.copied, 3u);
  EXPECT_EQ(filesUnder("src/out"), (Files{{"a.txt", "a"},
                                          {first, "first"},
                                          {second, "second"},
                                          {"out." + first, "first"},
                                          {"out." + second, "second"}}));
}

// A read-only file in the destination keeps its bytes; the file is counted
// as not copied, its source stays, and the account names it for what it is.
TEST_F(StaleTemporariesTest, AReadOnlyTargetIsNotReplaced) {
  tree.writeFile("src/a.txt", "new");
  tree.writeFile("src/b.txt", "b");
  tree.writeFile("out/a.txt", "old");
  tree.setReadOnly("out/a.txt", true);
  settle(tree.path("out"), ".", "*", true);

  runJob();

  EXPECT_NE(GetFileAttributesA(tree.path("out/a.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  tree.setReadOnly("out/a.txt", false);
  EXPECT_EQ(filesUnder("out"), (Files{{"a.txt", "old"}, {"b.txt", "b"}}));
  EXPECT_EQ(filesUnder("src"), (Files{{"a.txt", "new"}}));
  EXPECT_EQ(dialog.report.copied, 1u);
  ASSERT_EQ(dialog.report.notCopied.size(), 1u);
  EXPECT_EQ(dialog.report.notCopied[0].path, source() + "\\a.txt");
  EXPECT_EQ(dialog.report.notCopied[0].error, ERROR_READ_ONLY_TARGET);
  const std::string summary = jobSummary(dialog.report);
  EXPECT_NE(summary.find("\n    a.txt: a read-only file with that name is in the destination"), std::string::npos)
      << summary;
  EXPECT_EQ(tree.listFolder("out"), (Names{"a.txt", "b.txt"}));
}

}  // namespace
