// The naming decisions for one file's copy, each case a small real tree: the
// source folder `src` (the current directory, as in a job) and the
// destination `out`. The job's other listed files are placed first, or, where
// a case says so, while the file waits between its plan and its copy; the
// case then tells the choice what befell each candidate, as placing the copy
// would, and follows the names it goes through.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/TargetChoice.h"
#include "platform/win32.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/TempTree.h"

namespace {

using Step = TargetChoice::Step;
using Fate = ListedFile::Fate;

// A file in the destination before the job.
struct Before {
  const char* name;
  const char* copyOf;  // the listed source it is a copy of (bytes and time), or null for other bytes
  bool readOnly;
};

// What befalls the candidate, and what the choice makes of it.
struct Event {
  enum Kind {
    placed,     // the copy is placed under it
    refused,    // placing it fails with `error`
    appears,    // another program writes a file there, then the copy is refused as existing
    notFilled,  // making the bytes fails with `error`
    next,       // the caller asks where the file stands after a new name
  } kind;
  DWORD error;
  Step step;
  const char* placedAs;  // the candidate afterwards, below the destination
  bool replaces;         // looked at when the step is `place`
};

struct Case {
  const char* what;
  const char* separator;
  std::vector<const char*> sources;  // listed in this order; the last is the one decided
  std::vector<Before> before;
  bool othersMeanwhile;  // the other files are placed after the last one's plan
  const char* plannedAs;  // its first candidate below the destination; null where its fate is set by the plan
  bool replaces;
  std::vector<Event> events;
  Fate fate;
  bool intoSource = false;  // the destination is the source folder itself
};

void PrintTo(const Case& row, std::ostream* out) { *out << row.what; }

std::string slashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

class TargetChoiceTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case& row = GetParam();
    tree.makeFolder("out");
    tree.makeFolder("src");
    for (const char* source : row.sources) tree.writeFile("src/" + slashes(source), std::string("bytes of ") + source);
    for (const Before& file : row.before) {
      const std::string name = tree.path("out/" + slashes(file.name));
      if (file.copyOf != nullptr) {
        ASSERT_TRUE(CopyFileA(tree.path("src/" + slashes(file.copyOf)).c_str(), name.c_str(), FALSE));
      } else {
        tree.writeFile("out/" + slashes(file.name), "a user's own bytes");
      }
      if (file.readOnly) tree.setReadOnly("out/" + slashes(file.name), true);
    }
    for (const char* source : row.sources) files.emplace_back(source);
    names.bind(files);
    names.expectNames(files.size());
    if (row.before.empty() && !row.intoSource) names.startFromEmptyDestination(files.size());
  }
  void TearDown() override {
    for (const Before& file : GetParam().before) {
      if (file.readOnly) tree.setReadOnly("out/" + slashes(file.name), false);
    }
  }

  // Plans the file and places its copy where the choice says, as the job does.
  void placeWhole(ListedFile& file) {
    file.flight = std::make_unique<ListedFile::Flight>();
    choice.plan(file);
    ASSERT_EQ(choice.next(file), Step::place) << file.relative;
    ASSERT_TRUE(CopyFileA(file.relative.c_str(), file.flight->placedAs.c_str(), FALSE)) << file.flight->placedAs;
    EXPECT_EQ(choice.placed(file), Step::done);
  }
  void placeOthers() {
    for (std::size_t i = 0; i + 1 < files.size(); ++i) placeWhole(files[i]);
  }
  std::string belowOut(const ListedFile& file) const {
    return file.flight->placedAs.substr(destination.size());
  }

  TempTree tree;
  const std::string destination = tree.path("out") + "\\";
  TargetNames names{TargetRule(GetParam().intoSource ? tree.path("src") + "\\" : destination, GetParam().separator)};
  TargetChoice choice{names};
  ListedFiles files;
};

TEST_P(TargetChoiceTest, GoesThroughTheCandidatesAsEachRefusalTells) {
  const Case& row = GetParam();
  CurrentFolder inSource(tree.path("src"));
  if (!row.othersMeanwhile) placeOthers();
  ListedFile& file = files.back();
  file.flight = std::make_unique<ListedFile::Flight>();
  choice.plan(file);
  if (row.othersMeanwhile) placeOthers();
  if (row.plannedAs == nullptr) {
    EXPECT_EQ(file.fate, row.fate);
    return;
  }
  EXPECT_EQ(belowOut(file), row.plannedAs);
  EXPECT_EQ(TargetChoice::replaces(file), row.replaces);
  for (const Event& event : row.events) {
    Step step = Step::failed;
    switch (event.kind) {
      case Event::placed:
        step = choice.placed(file);
        break;
      case Event::appears:
        tree.writeFile("out/" + slashes(belowOut(file)), "another program's");
        SetLastError(ERROR_FILE_EXISTS);
        step = choice.refused(file);
        break;
      case Event::refused:
        SetLastError(event.error);
        step = choice.refused(file);
        break;
      case Event::notFilled:
        SetLastError(event.error);
        step = choice.notFilled(file);
        break;
      case Event::next:
        step = choice.next(file);
        break;
    }
    SCOPED_TRACE(belowOut(file));
    ASSERT_EQ(step, event.step);
    if (event.placedAs != nullptr) {
      EXPECT_EQ(belowOut(file), event.placedAs);
    }
    if (step == Step::place) {
      EXPECT_EQ(TargetChoice::replaces(file), event.replaces);
    }
    if (step == Step::failed) {
      EXPECT_EQ(GetLastError(), event.error);
    }
    if (step == Step::remake) {
      const std::string folder = file.flight->target.substr(0, file.flight->target.find_last_of('\\'));
      EXPECT_NE(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES) << folder;
    }
  }
  EXPECT_EQ(file.fate, row.fate);
}

const Event placedDone{Event::placed, 0, Step::done, nullptr, false};
const Event nextPlace{Event::next, 0, Step::place, nullptr, false};

INSTANTIATE_TEST_SUITE_P(
    Decisions, TargetChoiceTest,
    ::testing::Values(
        Case{"a free name is placed without replacing", ".", {"a\\b.txt"}, {}, false, "a.b.txt", false,
             {placedDone}, Fate::placed},
        Case{"a file from before the job is replaced", ".", {"a.txt"}, {{"a.txt", nullptr, false}}, false,
             "a.txt", true, {placedDone}, Fate::placed},
        Case{"the job's own copy sends a later file to a numbered name", ".", {"d.x.txt", "d\\x.txt"}, {}, false,
             "d.x (2).txt", false, {placedDone}, Fate::placedNumbered},
        Case{"a numbered name is never another listed file's own name", ".",
             {"d.x (2).txt", "d.x.txt", "d\\x.txt"}, {}, false, "d.x (3).txt", false, {placedDone},
             Fate::placedNumbered},
        Case{"an earlier run's numbered copy is taken as the copy", ".", {"d.x.txt", "d\\x.txt"},
             {{"d.x (2).txt", "d\\x.txt", false}}, false, "d.x (2).txt", false,
             {{Event::next, 0, Step::done, "d.x (2).txt", false}}, Fate::placedNumbered},
        Case{"a numbered name holding other bytes is passed", ".", {"d.x.txt", "d\\x.txt"},
             {{"d.x (2).txt", nullptr, false}}, false, "d.x (3).txt", false, {placedDone}, Fate::placedNumbered},
        Case{"a file that appeared meanwhile under a free name is replaced", ".", {"a.txt"}, {}, false, "a.txt",
             false, {{Event::appears, 0, Step::place, "a.txt", true}, placedDone}, Fate::placed},
        Case{"a copy of the job's that appeared meanwhile sends the file on", ".", {"d.x.txt", "d\\x.txt"}, {},
             true, "d.x.txt", false,
             {{Event::refused, ERROR_FILE_EXISTS, Step::renamed, "d.x (2).txt", false}, nextPlace, placedDone},
             Fate::placedNumbered},
        Case{"a file that appeared meanwhile under a numbered name is passed", ".", {"d.x.txt", "d\\x.txt"}, {},
             false, "d.x (2).txt", false,
             {{Event::appears, 0, Step::renamed, "d.x (3).txt", false}, nextPlace, placedDone},
             Fate::placedNumbered},
        Case{"a read-only earlier copy is taken as the copy", ".", {"a.txt"}, {{"a.txt", "a.txt", true}}, false,
             "a.txt", true, {{Event::refused, ERROR_ACCESS_DENIED, Step::done, "a.txt", false}}, Fate::placed},
        Case{"a read-only file of other bytes is kept", ".", {"a.txt"}, {{"a.txt", nullptr, true}}, false,
             "a.txt", true, {{Event::refused, ERROR_ACCESS_DENIED, Step::failed, "a.txt", false}},
             Fate::waiting},
        Case{"a file that already is its own target is left in place", ".", {"a.txt"}, {}, false, nullptr, false,
             {}, Fate::inPlace, true},
        Case{"a target outside the destination is never written", "/", {"..\\x.txt"}, {}, false, nullptr, false,
             {}, Fate::outside},
        Case{"a vanished folder of the tree is made again, once", "/", {"d\\x.txt"}, {}, false, "d\\x.txt", false,
             {{Event::refused, ERROR_PATH_NOT_FOUND, Step::remake, "d\\x.txt", false},
              {Event::notFilled, ERROR_PATH_NOT_FOUND, Step::failed, "d\\x.txt", false}},
             Fate::waiting},
        Case{"a flat name's missing folder is not made", ".", {"x.txt"}, {}, false, "x.txt", false,
             {{Event::refused, ERROR_PATH_NOT_FOUND, Step::failed, "x.txt", false}}, Fate::waiting},
        Case{"any other failure ends the file's copy", ".", {"x.txt"}, {}, false, "x.txt", false,
             {{Event::notFilled, ERROR_DISK_FULL, Step::failed, "x.txt", false}}, Fate::waiting}),
    [](const ::testing::TestParamInfo<Case>& row) {
      std::string name;
      for (const char* c = row.param.what; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) != 0) name += *c;
        else if (!name.empty() && name.back() != '_') name += '_';
      }
      return name;
    });

// The keys that group same-name files and keep numbered names off listed
// files' names are made from the path and the rule, without the name; they
// must equal the key of the name itself, whatever the separator.
TEST(TargetRule, TheKeyOfAPathIsTheKeyOfItsTarget) {
  const char* const separators[] = {".", "", "_-_", "/", "\\", "a/b", "\\\\", ". /"};
  const char* const paths[] = {"x.txt", "A\\b\\C.TXT", "dir\\sub\\", "\\lead", "caf\xc3\xa9\\T~1.txt"};
  for (const char* separator : separators) {
    const TargetRule rule("C:\\Out Folder\\", separator);
    for (const char* path : paths) {
      SCOPED_TRACE(std::string(separator) + " | " + path);
      const std::string target = rule.targetOf(path);
      EXPECT_EQ(rule.keyOf(path), TargetRule::foldedHash(target));
      EXPECT_EQ(rule.keyOfName(target), TargetRule::foldedHash(target));
    }
  }
}

}  // namespace
