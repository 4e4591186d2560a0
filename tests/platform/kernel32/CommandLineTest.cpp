#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"

namespace {

// Taken while the static objects are built, before main: Kelvane's application
// object splits the command line at that time.
const char* const lineBeforeMain = GetCommandLineA();
const std::string textBeforeMain = lineBeforeMain != nullptr ? lineBeforeMain : "";

// The program's path as the line gives it: quoted up to the closing quote, or
// up to the first blank or tab.
std::string firstArgument(const std::string& line) {
  if (!line.empty() && line[0] == '"') return line.substr(1, line.find('"', 1) - 1);
  return line.substr(0, line.find_first_of(" \t"));
}

TEST(CommandLine, IsOneTextForTheWholeProcessFromBeforeMain) {
  ASSERT_NE(lineBeforeMain, nullptr);
  EXPECT_EQ(GetCommandLineA(), lineBeforeMain);
  EXPECT_EQ(std::string(GetCommandLineA()), textBeforeMain);
}

TEST(CommandLine, StartsWithThePathOfTheProgram) {
  const std::string program = firstArgument(GetCommandLineA());
  ASSERT_FALSE(program.empty()) << GetCommandLineA();
  EXPECT_EQ(GetModuleHandleA(program.c_str()), GetModuleHandleA(nullptr)) << program;
}

}  // namespace
