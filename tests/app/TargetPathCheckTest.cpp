// Where a target lands: the job's guard under both rule sets, on every build,
// and the settings dialog's check of a separator.
#include <gtest/gtest.h>

#include <string>

#include "app/StringTools.h"
#include "app/TargetPathCheck.h"

namespace {

// A file's path below the source flattened as the job flattens it: each
// backslash becomes the separator.
std::string flattened(const std::string& relative, const std::string& separator) {
  return replaceAll(relative, "\\", separator);
}

TEST(TargetPathCheck, TargetsOfEachSeparatorAndNameUnderBothRuleSets) {
  struct Case {
    const char* separator;
    const char* relative;
    bool insidePosix;
    bool insideWindows;
  };
  const Case cases[] = {
      {".", "a\\b\\c.txt", true, true},
      {"/", "a\\b\\c.txt", true, true},
      {"\\", "a\\b\\c.txt", true, true},
      {"-/-", "a\\c.txt", true, true},
      // A run of separators names the folder of its first one.
      {"//", "a\\c.txt", true, true},
      {"/../../", "a\\c.txt", false, false},
      {"\\..\\", "a\\c.txt", false, false},
      {"/./", "a\\c.txt", false, false},
      // Windows trims the trailing dots and spaces; POSIX keeps them in the name.
      {"/. /", "a\\c.txt", true, false},
      {"/.. /", "a\\c.txt", true, false},
      {"/ /", "a\\c.txt", true, false},
      {"/.../", "a\\c.txt", true, false},
      // The separator's first and last parts join a name: never dots alone.
      {"..", "a\\c.txt", true, true},
      {"/..", "a\\c.txt", true, true},
      {"../", "a\\c.txt", true, true},
      {"./.", "a\\c.txt", true, true},
      // A file at the top has no separator in its name, whatever the separator.
      {"/../../", "c.txt", true, true},
      // Names that only another system (or Win32's \\?\ names) can make.
      {"/", "...\\c.txt", true, false},
      {".", "...", true, false},
      {"/", ". .\\c.txt", true, false},
      {"/", "..\\c.txt", false, false},
      {".", "..\\c.txt", true, true},
      // A colon: a drive, or a stream of another file, on Windows; a plain character on POSIX.
      {":", "a\\c.txt", true, false},
      {"/", "C:\\c.txt", true, false},
      {"/", "a\\b:c.txt", true, false},
  };
  for (const Case& c : cases) {
    const std::string below = flattened(c.relative, c.separator);
    SCOPED_TRACE("[" + std::string(c.separator) + "] " + c.relative + " -> [" + below + "]");
    EXPECT_EQ(staysInsideDestination(below, PathRules::posix), c.insidePosix);
    EXPECT_EQ(staysInsideDestination(below, PathRules::windows), c.insideWindows);
  }
}

// Texts no listed name makes, but any caller may hand the guard.
TEST(TargetPathCheck, NoRootNoEmptyNameAndNoFolderAsTheTarget) {
  struct Case {
    const char* below;
    bool inside;
  };
  const Case cases[] = {
      {"c.txt", true},
      {"a\\\\c.txt", true},
      {"", false},
      {"\\c.txt", false},
      {"/c.txt", false},
      {"\\\\server\\share\\c.txt", false},
      {"a\\", false},
      {"a/b/", false},
      {".", false},
      {"..", false},
      {"a\\..", false},
      {"a\\b\\..\\..\\..\\c.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.below + "]");
    EXPECT_EQ(staysInsideDestination(c.below, PathRules::posix), c.inside);
    EXPECT_EQ(staysInsideDestination(c.below, PathRules::windows), c.inside);
  }
}

// The settings dialog's check looks only at what lies between two slashes.
TEST(TargetPathCheck, ASeparatorWithADotsOnlyPartBetweenSlashes) {
  struct Case {
    const char* separator;
    bool refused;
  };
  const Case cases[] = {
      {"/../../", true}, {"/./", true},  {"/. /", true}, {"/.. /", true}, {"\\..\\", true}, {"/..\\", true},
      {"/ /", true},     {"/.../", true}, {"x/../y", true}, {"a//./b", true}, {"", false}, {".", false},
      {"..", false},     {"/", false},   {"\\", false},  {"/..", false},  {"../", false},  {"./.", false},
      {"-/-", false},    {"//", false},  {"/.a/", false}, {"/a./", false}, {" . ", false}, {". /. ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.separator + "]");
    EXPECT_EQ(separatorHasDotsOnlyPart(c.separator), c.refused);
  }
}

// Under Windows rules every part that a slash ends is the end of a folder's
// name, and a dot or space there would be trimmed; POSIX keeps it.
TEST(TargetPathCheck, ASeparatorWhosePartBeforeASlashEndsInADotOrSpace) {
  struct Case {
    const char* separator;
    bool refusedOnWindows;
  };
  const Case cases[] = {
      {"../", true},  {". /.", true},   {" /", true},   {"a.\\b", true}, {"x/y /z", true}, {"-/-./", true},
      {"/", false},   {"/..", false},   {"-/.a", false}, {". ", false},    {"a/.b", false}, {"", false},
      {"//", false},  {".a/", false},   {"-/-", false},  {"\\. ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.separator + "]");
    EXPECT_EQ(separatorEndsAFolderTrimmed(c.separator, PathRules::windows), c.refusedOnWindows);
    EXPECT_FALSE(separatorEndsAFolderTrimmed(c.separator, PathRules::posix));
  }
}

}  // namespace
