/*
 * Checks how a command line is split into arguments and which of them become the source and
 * destination folders. Each row of a table holds a line, the pieces expected from it and the two
 * folders; one test runs every row through ArgumentList and then hands the same list to
 * CopyApp::takeFolders.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ArgumentList.h"
#include "app/CopyApp.h"
#include "app/JobSettings.h"

namespace {

struct SplitCase {
  const char* name;
  // False passes a null pointer instead of line. That differs from an empty line, for which the
  // list still has to hold a copy.
  bool hasLine;
  std::string line;
  std::vector<std::string> arguments;  // argument 0, the executable's path, included
  std::string source;
  std::string destination;
};

const std::string program = "C:\\Tools\\kelvane.exe";

SplitCase after(const char* name, const std::string& text, std::vector<std::string> rest, const char* source,
                const char* destination) {
  // Callers list only what follows the executable; argument 0 is put in front here, to match the
  // line built below.
  rest.insert(rest.begin(), program);
  return {name, true, program + " " + text, rest, source, destination};
}

// One more argument than the list keeps, with a blank after the last kept one
// so that the splitter has a character to end it with.
SplitCase tooManyArguments() {
  SplitCase row{"more than 128 arguments", true, program, {program}, "a1", "a2"};
  for (int i = 1; i <= 129; ++i) {
    row.line += " a" + std::to_string(i);
    // The line runs to a129 but the expectation stops at a127: with the executable's path that
    // makes 128 arguments.
    if (i < 128) row.arguments.push_back("a" + std::to_string(i));
  }
  return row;
}

// The rows pin down the quoting rules: a quote opens a quoted argument only at its start, a
// backslash is an ordinary character even before a quote, and a closing quote ends the argument
// with or without a blank after it. Empty arguments stay in the list but are passed over when the
// folders are taken.
std::vector<SplitCase> cases() {
  return {
      after("nothing after the path", "", {}, "", ""),
      after("one folder", "C:\\in", {"C:\\in"}, "C:\\in", ""),
      after("third folder ignored", "C:\\in D:\\out E:\\more", {"C:\\in", "D:\\out", "E:\\more"}, "C:\\in", "D:\\out"),
      after("quoted folders with blanks", "\"C:\\My Files\" \"D:\\Out Dir\"", {"C:\\My Files", "D:\\Out Dir"},
            "C:\\My Files", "D:\\Out Dir"),
      after("empty argument first", "\"\" C:\\in D:\\out", {"", "C:\\in", "D:\\out"}, "C:\\in", "D:\\out"),
      after("text right after a closing quote", "\"C:\\in\"D:\\out", {"C:\\in", "D:\\out"}, "C:\\in", "D:\\out"),
      after("quote inside an unquoted argument", "C:\\a\"b c\"", {"C:\\a\"b", "c\""}, "C:\\a\"b", "c\""),
      after("backslash before a closing quote", "\"C:\\in\\\" D:\\out", {"C:\\in\\", "D:\\out"}, "C:\\in\\", "D:\\out"),
      after("no closing quote", "\"C:\\My Files", {"C:\\My Files"}, "C:\\My Files", ""),
      after("empty argument between folders", "C:\\in \"\" D:\\out", {"C:\\in", "", "D:\\out"}, "C:\\in", "D:\\out"),
      {"runs of blanks and tabs",
       true,
       " \t  " + program + " \t C:\\in\t\t  D:\\out \t ",
       {program, "C:\\in", "D:\\out"},
       "C:\\in",
       "D:\\out"},
      {"quoted path of the executable",
       true,
       "\"C:\\Program Files\\kelvane.exe\" C:\\in",
       {"C:\\Program Files\\kelvane.exe", "C:\\in"},
       "C:\\in",
       ""},
      {"unquoted path of the executable with a blank",
       true,
       "C:\\Program Files\\kelvane.exe D:\\out",
       {"C:\\Program", "Files\\kelvane.exe", "D:\\out"},
       "Files\\kelvane.exe",
       "D:\\out"},
      {"empty line", true, "", {}, "", ""},
      {"no command line", false, "", {}, "", ""},
      tooManyArguments(),
  };
}

TEST(ArgumentList, SplitsTheCommandLineAndTakesTheFirstTwoFolders) {
  for (const SplitCase& row : cases()) {
    SCOPED_TRACE(row.name);
    ArgumentList split(row.hasLine ? row.line.c_str() : nullptr);

    // Has to stop the test on a mismatch, since the loop below indexes row.arguments by the list's
    // own count.
    ASSERT_EQ(split.argumentCount, static_cast<int>(row.arguments.size()));
    for (int i = 0; i < split.argumentCount; ++i) EXPECT_EQ(split.argumentStarts[i], row.arguments[i]) << i;
    // The null after the last argument is expected at every count, so a list of 128 needs a 129th
    // slot, and an empty one has its null at index 0.
    EXPECT_EQ(split.argumentStarts[split.argumentCount], nullptr);

    // The arguments are pieces of the list's own copy, never of the caller's line.
    if (row.hasLine) {
      ASSERT_NE(split.lineCopy, nullptr);
      const char* copy = split.lineCopy.get();
      for (int i = 0; i < split.argumentCount; ++i) {
        // The upper bound is inclusive because the copy's terminating null sits at that offset.
        EXPECT_TRUE(split.argumentStarts[i] >= copy && split.argumentStarts[i] <= copy + row.line.size()) << i;
      }
    } else {
      EXPECT_EQ(split.lineCopy, nullptr);
    }

    // A fresh job for each row, so that a folder the row does not set cannot come from the row
    // before.
    JobSettings job;
    CopyApp::takeFolders(split, job);
    EXPECT_EQ(job.source, row.source);
    EXPECT_EQ(job.destination, row.destination);
  }
}

}  // namespace
