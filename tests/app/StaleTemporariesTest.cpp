// What a job removes from a folder before it writes there, and what it never
// replaces: only the temporaries that ended processes left, beside the files
// or in their jobs' folders, never a user's file or folder of a like name, a
// running job's temporary or one of the job's own sources; and no read-only
// file, on either build. Where the job's own temporaries go, and when their
// folder is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/JobSummary.h"
#include "app/NotCopiedReason.h"
#include "app/PlacedCopy.h"
#include "tests/app/CopyJobFixture.h"
#include "tests/support/FileElsewhere.h"
#include "tests/support/FileLink.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/Wine.h"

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

std::string jobFolderOf(unsigned long process) {
  char name[64];
  std::snprintf(name, sizeof name, "~kelvane-%lx.tmp", process);
  return name;
}

// Only the Windows build copies through temporaries: the native copy is
// whole by itself.
constexpr bool copiesThroughTemporaries = !platformCopyFileIsWhole;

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
      // A job whose plain folder name was taken numbers it as a temporary is numbered.
      {"an ended job's folder under a numbered name", temporaryOf(endedProcess, 4), true, false, false, true},
      {"a user's notes", "~kelvane-notes.tmp", false, false, false, false},
      {"no process id", "~kelvane-0a1b2c.tmp", false, false, false, false},
      {"a leading zero", "~kelvane-07ffffff0-5.tmp", false, false, false, false},
      {"upper-case hex", "~kelvane-7FFFFFF0-6.tmp", false, false, false, false},
      {"an upper-case suffix", "~kelvane-7ffffff0-7.TMP", false, false, false, false},
      {"no number", "~kelvane-7ffffff0-.tmp", false, false, false, false},
      {"a number too long", "~kelvane-7ffffff0-100000000.tmp", false, false, false, false},
      {"a file named like a job's folder", jobFolderOf(endedProcess), false, false, false, false},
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

  StaleTemporaries::remove(folder, [&](const std::string& path) {
    asked.push_back(path);
    for (const Entry& entry : entries()) {
      if (entry.listed && path == folder + entry.name) return true;
    }
    return false;
  });

  Names leftovers;
  for (const Entry& entry : entries()) {
    EXPECT_NE(tree.exists("out/" + entry.name), entry.goes) << entry.why << ": " << entry.name;
    // A folder is not asked about itself, only the files in it are.
    if ((entry.goes && !entry.folder) || entry.listed) leftovers.push_back(folder + entry.name);
    if (entry.readOnly && !entry.goes) tree.setReadOnly("out/" + entry.name, false);
  }
  // Only a name that a leftover has, of a process that ended, is asked about.
  std::sort(asked.begin(), asked.end());
  std::sort(leftovers.begin(), leftovers.end());
  EXPECT_EQ(asked, leftovers);
}

struct FolderCase {
  const char* why;
  std::string folder;  // made in the destination
  Names inside;        // files made in it
  Names readOnly;      // those of them made read-only
  Names listed;        // those of them that the job lists as sources
  bool leftovers;      // the folder is an ended process's job folder: its temporaries are looked at
  Names staying;       // what is in it afterwards; the folder goes when nothing is
};

std::vector<FolderCase> folderCases() {
  const std::string ended = jobFolderOf(endedProcess);
  const std::string first = temporaryOf(endedProcess, 1);
  const std::string second = temporaryOf(endedProcess, 2);
  const std::string own = temporaryOf(GetCurrentProcessId(), 1);
  return {
      {"a killed job's folder", ended, {first, second}, {second}, {}, true, {}},
      {"a listed source in a killed job's folder", ended, {first, second}, {}, {second}, true, {second}},
      {"a user's file in a killed job's folder", ended, {first, "notes.txt"}, {}, {}, true, {"notes.txt"}},
      {"this process's own folder", jobFolderOf(GetCurrentProcessId()), {own}, {}, {}, false, {own}},
      {"a leading zero", "~kelvane-07ffffff0.tmp", {first}, {}, {}, false, {first}},
      {"upper-case hex", "~kelvane-7FFFFFF0.tmp", {first}, {}, {}, false, {first}},
      {"an upper-case suffix", "~kelvane-7ffffff0.TMP", {first}, {}, {}, false, {first}},
      {"no process id", "~kelvane-notes.tmp", {first}, {}, {}, false, {first}},
  };
}

TEST_F(StaleTemporariesTest, AKilledJobsFolderGoesWithItsTemporariesWhenNothingElseIsInIt) {
  const std::vector<FolderCase> cases = folderCases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const FolderCase& c = cases[i];
    SCOPED_TRACE(c.why);
    const std::string destination = "out" + std::to_string(i);
    const std::string inside = destination + "/" + c.folder;
    tree.makeFolder(inside);
    for (const std::string& name : c.inside) tree.writeFile(inside + "/" + name, "left");
    for (const std::string& name : c.readOnly) tree.setReadOnly(inside + "/" + name, true);
    const std::string folder = tree.path(destination) + "\\";
    const std::string inFolder = folder + c.folder + "\\";
    Names asked;

    StaleTemporaries::remove(folder, [&](const std::string& path) {
      asked.push_back(path);
      return std::any_of(c.listed.begin(), c.listed.end(),
                         [&](const std::string& name) { return path == inFolder + name; });
    });

    EXPECT_EQ(tree.exists(inside), !c.staying.empty());
    if (!c.staying.empty()) {
      EXPECT_EQ(tree.listFolder(inside), c.staying);
    }
    Names temporaries;
    for (const std::string& name : c.inside) {
      if (c.leftovers && name.rfind("~kelvane-", 0) == 0) temporaries.push_back(inFolder + name);
    }
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, temporaries);
  }
}

// The job looks at the destination before it makes anything there: the
// folder of its temporaries comes with the first copy that needs it, holds
// no more than the copy in hand, and goes at the end.
TEST_F(StaleTemporariesTest, TheJobsFolderComesWithItsFirstCopyAndGoesAtTheEnd) {
  for (const std::string name : {"a", "b", "c"}) tree.writeFile("src/" + name + ".txt", name);
  tree.makeFolder("out");
  settle(tree.path("out"), ".", "*", true);
  std::vector<Names> seen;  // the destination at each file's caption
  dialog.onEvent = [&](RecordingProgressDialog&, const ProgressEvent& event) {
    if (event.control == 0 && event.message == WM_SETTEXT && event.text.rfind("Kelvane (", 0) == 0) {
      seen.push_back(tree.listFolder("out"));
    }
  };

  runJob();

  const Names apart = copiesThroughTemporaries ? Names{jobFolderOf(GetCurrentProcessId())} : Names{};
  auto with = [&apart](Names names) {
    names.insert(names.end(), apart.begin(), apart.end());
    return names;
  };
  EXPECT_EQ(seen, (std::vector<Names>{{}, with({"a.txt"}), with({"a.txt", "b.txt"})}));
  EXPECT_EQ(tree.listFolder("out"), (Names{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(filesUnder("out"), (Files{{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}}));
  EXPECT_EQ(dialog.report.copied, 3u);
}

// A folder under the job's name that was there before (an earlier process
// of the same id, or another user who planted it for the ids to come) is
// never written into: the job makes its own under the next name, and
// removes only that one.
TEST_F(StaleTemporariesTest, AFolderFoundUnderTheJobsNameIsLeftAloneAndTheJobMakesItsOwn) {
  tree.writeFile("src/a.txt", "a");
  const std::string planted = "out/" + jobFolderOf(GetCurrentProcessId());
  tree.writeFile(planted + "/planted.txt", "someone else's");
  const std::string own = "out/" + temporaryOf(GetCurrentProcessId(), 1);
  PlacedCopy::Temporaries temporaries(tree.path("out") + "\\");
  {
    PlacedCopy copy(true, {}, &temporaries);
    ASSERT_TRUE(copy.fill(tree.path("src/a.txt"), tree.path("out/a.txt"))) << GetLastError();
    EXPECT_EQ(tree.listFolder(planted), Names{"planted.txt"});
    EXPECT_EQ(tree.isFolder(own), copiesThroughTemporaries);
    if (copiesThroughTemporaries) {
      EXPECT_EQ(tree.listFolder(own).size(), 1u);
    }
    ASSERT_TRUE(copy.place(tree.path("out/a.txt"), false)) << GetLastError();
  }
  temporaries.close();
  EXPECT_EQ(tree.listFolder("out"), (Names{"a.txt", jobFolderOf(GetCurrentProcessId())}));
  EXPECT_EQ(tree.readFile(planted + "/planted.txt"), "someone else's");
  EXPECT_EQ(tree.readFile("out/a.txt"), "a");
}

// Another program's file of the same size and time, put under the finished
// temporary's name once that was moved away, is not the copy: it is not
// placed, the call says why, and the copy's end leaves that file where its
// owner put it.
TEST_F(StaleTemporariesTest, AFileRenamedOverTheFinishedTemporaryIsNeverPlaced) {
  if (!copiesThroughTemporaries) GTEST_SKIP() << "the native copy is whole by itself and makes no temporary";
  tree.writeFile("src/a.txt", "the source's bytes");
  tree.makeFolder("out");
  ASSERT_TRUE(CopyFileA(tree.path("src/a.txt").c_str(), tree.path("look-alike.txt").c_str(), TRUE));
  const std::string folder = "out/" + jobFolderOf(GetCurrentProcessId());
  PlacedCopy::Temporaries temporaries(tree.path("out") + "\\");
  {
    PlacedCopy copy(true, {}, &temporaries);
    ASSERT_TRUE(copy.fill(tree.path("src/a.txt"), tree.path("out/a.txt"))) << GetLastError();
    const Names written = tree.listFolder(folder);
    ASSERT_EQ(written.size(), 1u);
    const std::string temporary = folder + "/" + written[0];
    ASSERT_TRUE(MoveFileExA(tree.path(temporary).c_str(), tree.path("moved-away.tmp").c_str(), 0)) << GetLastError();
    ASSERT_TRUE(MoveFileExA(tree.path("look-alike.txt").c_str(), tree.path(temporary).c_str(), 0))
        << GetLastError();
    EXPECT_FALSE(copy.place(tree.path("out/a.txt"), false));
    EXPECT_EQ(GetLastError(), ERROR_COPY_NOT_OURS);
    EXPECT_FALSE(tree.exists("out/a.txt"));
  }
  EXPECT_EQ(tree.listFolder(folder).size(), 1u) << "the look-alike stays, under the name it was given";
  EXPECT_EQ(tree.readFile("src/a.txt"), "the source's bytes");
}

// The same done as another user's program would under Wine, behind Wine's
// back: a rename over the finished temporary while the copy holds it, which
// no Win32 program could do. It is not placed either.
TEST_F(StaleTemporariesTest, AFileRenamedOverTheHeldTemporaryFromOutsideIsNeverPlaced) {
  if (!copiesThroughTemporaries) GTEST_SKIP() << "the native copy is whole by itself and makes no temporary";
  tree.writeFile("src/a.txt", "the source's bytes");
  tree.makeFolder("out");
  ASSERT_TRUE(CopyFileA(tree.path("src/a.txt").c_str(), tree.path("look-alike.txt").c_str(), TRUE));
  const std::string folder = "out/" + jobFolderOf(GetCurrentProcessId());
  PlacedCopy::Temporaries temporaries(tree.path("out") + "\\");
  {
    PlacedCopy copy(true, {}, &temporaries);
    ASSERT_TRUE(copy.fill(tree.path("src/a.txt"), tree.path("out/a.txt"))) << GetLastError();
    const Names written = tree.listFolder(folder);
    ASSERT_EQ(written.size(), 1u);
    if (!FileLink::renameOverFromHost(tree.native("look-alike.txt"), tree.native(folder + "/" + written[0]))) {
      GTEST_SKIP() << "only under Wine can a program rename over a file that Windows holds open";
    }
    EXPECT_FALSE(copy.place(tree.path("out/a.txt"), false));
    EXPECT_EQ(GetLastError(), ERROR_COPY_NOT_OURS);
    EXPECT_FALSE(tree.exists("out/a.txt"));
  }
  EXPECT_EQ(tree.readFile("src/a.txt"), "the source's bytes");
}

// A target on another volume than the destination (one mounted in a folder
// of it) is out of reach of a move from the job's folder: its copy is made
// once more beside it and placed from there, and later copies into that
// folder go beside their targets at once.
TEST_F(StaleTemporariesTest, ATargetOnAnotherVolumeIsCopiedBesideIt) {
  FolderElsewhere elsewhere(tree.root(), "elsewhere");
  if (elsewhere.empty()) GTEST_SKIP() << "no second volume here";
  tree.writeFile("src/a.txt", "a");
  tree.writeFile("src/b.txt", "b");
  tree.makeFolder("out");
  const std::string jobFolder = "out/" + jobFolderOf(GetCurrentProcessId());
  PlacedCopy::Temporaries temporaries(tree.path("out") + "\\");
  {
    PlacedCopy copy(true, {}, &temporaries);
    ASSERT_TRUE(copy.fill(tree.path("src/a.txt"), elsewhere.path("a.txt"))) << GetLastError();
    EXPECT_EQ(tree.exists(jobFolder), copiesThroughTemporaries);
    if (copiesThroughTemporaries) {
      EXPECT_EQ(tree.listFolder(jobFolder).size(), 1u);
    }
    EXPECT_EQ(elsewhere.names(), Names{});
    ASSERT_TRUE(copy.place(elsewhere.path("a.txt"), false)) << GetLastError();
  }
  EXPECT_EQ(elsewhere.names(), Names{"a.txt"});
  {
    PlacedCopy copy(true, {}, &temporaries);
    ASSERT_TRUE(copy.fill(tree.path("src/b.txt"), elsewhere.path("b.txt"))) << GetLastError();
    const Names beside = elsewhere.names();
    ASSERT_EQ(beside.size(), copiesThroughTemporaries ? 2u : 1u);
    if (copiesThroughTemporaries) {
      EXPECT_EQ(beside[1].rfind(temporaryOf(GetCurrentProcessId(), 0).substr(0, 9), 0), 0u) << beside[1];
    }
    ASSERT_TRUE(copy.place(elsewhere.path("b.txt"), false)) << GetLastError();
  }
  EXPECT_EQ(elsewhere.names(), (Names{"a.txt", "b.txt"}));
  EXPECT_EQ(elsewhere.read("a.txt"), "a");
  EXPECT_EQ(elsewhere.read("b.txt"), "b");
  if (copiesThroughTemporaries) {
    EXPECT_EQ(tree.listFolder(jobFolder), Names{});
  }
  temporaries.close();
  EXPECT_EQ(tree.listFolder("out"), Names{});
}

// The destination inside the source: what looks like a leftover there is a
// source of the job, and is copied, not removed.
TEST_F(StaleTemporariesTest, SourcesInsideTheDestinationThatLookLikeLeftoversAreCopied) {
  const std::string first = temporaryOf(endedProcess, 1);
  const std::string second = temporaryOf(endedProcess, 2);
  const std::string third = jobFolderOf(endedProcess) + "/" + temporaryOf(endedProcess, 3);
  tree.writeFile("src/a.txt", "a");
  tree.writeFile("src/out/" + first, "first");
  tree.writeFile("src/out/" + second, "second");
  tree.writeFile("src/out/" + third, "third");
  settle(tree.path("src/out"), ".", "*", false);

  runJob();

  // The job's own temporaries, made after the listing, are neither copied nor left.
  EXPECT_TRUE(dialog.report.notCopied.empty()) << jobSummary(dialog.report);
  EXPECT_EQ(dialog.report.copied, 4u);
  EXPECT_EQ(filesUnder("src/out"), (Files{{"a.txt", "a"},
                                          {first, "first"},
                                          {second, "second"},
                                          {third, "third"},
                                          {"out." + first, "first"},
                                          {"out." + second, "second"},
                                          {"out." + jobFolderOf(endedProcess) + "." + temporaryOf(endedProcess, 3),
                                           "third"}}));
  EXPECT_FALSE(tree.exists("src/out/" + jobFolderOf(GetCurrentProcessId())));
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
  EXPECT_NE(summary.find("\n    1 file meets a read-only file of the same name in the destination, left as it is: "
                         "a.txt"),
            std::string::npos)
      << summary;
  EXPECT_EQ(tree.listFolder("out"), (Names{"a.txt", "b.txt"}));
}

}  // namespace
