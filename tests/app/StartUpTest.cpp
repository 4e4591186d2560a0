#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempTree.h"

namespace {

// The start-up program's path comes from the build (STARTUP_PROGRAM).
//
// cmd.exe drops the first and the last double quote of a command that starts
// with one, so the command starts with a no-op that both shells know.
std::string journalOf(const TempTree& tree) { return tree.root() + "/journal.txt"; }

std::vector<std::string> runStartUpProgram(const TempTree& tree, const std::string& arguments) {
  // The test runner's output is no terminal: natively the program would refuse to start without a screen.
  static char headless[] = "KELVANE_DISPLAY=headless";
  putenv(headless);
  const std::string journal = journalOf(tree);
  const std::string command = "cd . && \"" STARTUP_PROGRAM "\" \"" + journal + "\" " + arguments;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(journal);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> startingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (line.compare(0, prefix.size(), prefix) == 0) kept.push_back(line);
  }
  return kept;
}

// The start path comes first and goes last: the application object is built
// after it and gone before it; the registries come after the application and
// go before it. The program has no dialog templates, so its run shows nothing
// and ends with 0.
TEST(StartUp, BuildsTheStaticObjectsInProgramOrderAndTearsThemDownInReverse) {
  TempTree tree;
  const std::vector<std::string> lines = runStartUpProgram(tree, "");
  const std::vector<std::string> expected = {
      "program starts; no application",
      "start path built: []; no application",
      "application built; current; list 0, map 0; start path kept",
      "source: [" + journalOf(tree) + "]",
      "destination: []",
      "mask: [*] separator: [.] delete: no",
      "registries set up; list 1, map 1",
      "entry point: own instance, show 10, line after the program",
      "registries still there; list 1, map 1",
      "application about to go; list 0, map 0",
      "start path kept; no application",
      "program ends; no application",
  };
  EXPECT_EQ(lines, expected);
}

// Blanks, tabs and empty arguments survive the way from the shell through the
// process's command line to the application's split; the mask, the separator
// and the delete flag cannot be set from it.
TEST(StartUp, TheApplicationSplitsTheProcessLineIntoItsArguments) {
  TempTree tree;
  const std::vector<std::string> lines =
      runStartUpProgram(tree, "\"\" \"D:\\Out Dir\" \"tab\there\" \"E:\\more\" \"*.txt\"");
  const std::vector<std::string> arguments = {
      "argument: []",
      "argument: [D:\\Out Dir]",
      "argument: [tab\there]",
      "argument: [E:\\more]",
      "argument: [*.txt]",
  };
  EXPECT_EQ(startingWith(lines, "argument: "), arguments);
  EXPECT_EQ(startingWith(lines, "source: "), std::vector<std::string>{"source: [" + journalOf(tree) + "]"});
  EXPECT_EQ(startingWith(lines, "destination: "), std::vector<std::string>{"destination: [D:\\Out Dir]"});
  EXPECT_EQ(startingWith(lines, "mask: "), std::vector<std::string>{"mask: [*] separator: [.] delete: no"});
}

// A command line cannot carry a double quote inside a quoted argument, so the
// native layer leaves such quotes out rather than let the argument break up
// and push the folders after it out of place. The arguments are written for a
// POSIX shell; cmd.exe hands its text on as written, so there is no such rule
// to see under Windows.
TEST(StartUp, AnArgumentWithDoubleQuotesKeepsTheArgumentsAfterItInPlace) {
  if (std::getenv("COMSPEC") != nullptr) GTEST_SKIP() << "the rule belongs to the native layer's command line";
  TempTree tree;
  const std::vector<std::string> lines =
      runStartUpProgram(tree, "'x\"y' '\"C:\\in' 'a \"b c' \"D:\\Out Dir\"");
  const std::vector<std::string> arguments = {
      "argument: [x\"y]",
      "argument: [C:\\in]",
      "argument: [a b c]",
      "argument: [D:\\Out Dir]",
  };
  EXPECT_EQ(startingWith(lines, "argument: "), arguments);
  EXPECT_EQ(startingWith(lines, "destination: "), std::vector<std::string>{"destination: [x\"y]"});
}

}  // namespace
