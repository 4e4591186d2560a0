// GetFullPathNameA works on the text alone: "." and ".." resolved, repeated
// separators collapsed, relative names taken from the current directory, and
// nothing looked up on disk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32.h"
#include "tests/support/ScopedCurrentDirectory.h"
#include "tests/support/TempTree.h"

namespace {

// The separator this build's results use ("\" on Windows, "/" on POSIX) and
// the root of the current directory's drive, both read off the directory itself.
struct Spelling {
  // Without a final separator, which the functions below add themselves; the current directory
  // must therefore not be a root.
  std::string current;
  char separator;
  // Ends with its separator, so underRoot can append to it directly.
  std::string root;

  // The second character decides: "C:\t\cwd" has a colon there and gives separator "\" and root
  // "C:\"; "/t/cwd" has none and gives "/" for both.
  static Spelling ofCurrentDirectory() {
    char buffer[4096];
    DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
    const std::string current(buffer, length);
    const bool drive = current.size() > 2 && current[1] == ':';
    return Spelling{current, drive ? current[2] : '/', drive ? current.substr(0, 3) : std::string("/")};
  }

  // `relative` written with "/"; "" is the current directory itself.
  std::string underCurrent(const std::string& relative) const {
    // The empty case is separate because "." resolves to the directory without a trailing
    // separator.
    return relative.empty() ? current : current + separator + native(relative);
  }
  // Cuts the last component off: from "/t/cwd", "x" becomes "/t/x".
  std::string underParent(const std::string& relative) const {
    return current.substr(0, current.find_last_of(separator)) + separator + native(relative);
  }
  std::string underRoot(const std::string& relative) const { return root + native(relative); }
  std::string native(std::string text) const {
    for (char& c : text) {
      if (c == '/') c = separator;
    }
    return text;
  }
};

// The folder from which a case's expected text is built.
enum class Base { current, parent, root };

struct NameCase {
  const char* name;
  Base base;
  const char* expected;  // relative to the base, written with "/"
  const char* filePart;  // null: the result ends with a separator
};

class FullPathName : public ::testing::TestWithParam<NameCase> {};

TEST_P(FullPathName, ResolvesTheText) {
  TempTree tree;
  tree.makeFolder("cwd");
  // The folder must exist before it is entered. Its name is the file part expected for ".". Being
  // declared after tree, this object is destroyed before it.
  ScopedCurrentDirectory inside(tree.native("cwd"));
  const Spelling spelling = Spelling::ofCurrentDirectory();
  const NameCase& c = GetParam();
  // Built at run time, since the temporary folder's path and the separator differ between machines
  // and builds.
  std::string expected = c.base == Base::current  ? spelling.underCurrent(c.expected)
                         : c.base == Base::parent ? spelling.underParent(c.expected)
                                                  : spelling.underRoot(c.expected);
  char buffer[4096];
  // Starts non-null, so a null afterwards was written by the call.
  char* filePart = buffer;
  DWORD length = GetFullPathNameA(c.name, sizeof buffer, buffer, &filePart);
  ASSERT_EQ(length, expected.size()) << c.name;
  EXPECT_EQ(std::string(buffer), expected) << c.name;
  if (c.filePart == nullptr) {
    EXPECT_EQ(filePart, nullptr) << c.name;
  } else {
    ASSERT_NE(filePart, nullptr) << c.name;
    // The pointer leads into buffer and the last component runs up to the terminator, so it
    // compares as a string of its own.
    EXPECT_STREQ(filePart, c.filePart) << c.name;
  }
}

// None of these names is created. In "no\such\..\name" the ".." removes "such" and leaves
// "no/name". A final separator is kept, as in "a\b\", but a final "." goes together with the
// separator before it.
INSTANTIATE_TEST_SUITE_P(
    Names, FullPathName,
    ::testing::Values(NameCase{"a\\b", Base::current, "a/b", "b"}, NameCase{"a/b", Base::current, "a/b", "b"},
                      NameCase{"a\\.\\b", Base::current, "a/b", "b"}, NameCase{"a\\..\\b", Base::current, "b", "b"},
                      NameCase{"a\\\\b", Base::current, "a/b", "b"}, NameCase{"a\\b\\", Base::current, "a/b/", nullptr},
                      NameCase{"a/b/", Base::current, "a/b/", nullptr}, NameCase{"a\\b\\.", Base::current, "a/b", "b"},
                      NameCase{"a\\b\\..", Base::current, "a", "a"},
                      NameCase{"no\\such\\..\\name", Base::current, "no/name", "name"},
                      NameCase{".", Base::current, "", "cwd"}, NameCase{"..\\x", Base::parent, "x", "x"},
                      NameCase{"\\x\\..\\y", Base::root, "y", "y"}, NameCase{"\\x/y", Base::root, "x/y", "y"},
                      // ".." never climbs above the root.
                      NameCase{"\\..\\..", Base::root, "", nullptr}));

TEST(FullPathNameBuffer, FollowsTheWin32BufferRules) {
  TempTree tree;
  ScopedCurrentDirectory inside(tree.native(""));
  char buffer[4096];
  const DWORD length = GetFullPathNameA("name.txt", sizeof buffer, buffer, nullptr);
  ASSERT_GT(length, 0u);
  const std::string full(buffer, length);
  // A size of 0 asks how much room is needed, and that count includes the terminator.
  EXPECT_EQ(GetFullPathNameA("name.txt", 0, nullptr, nullptr), length + 1);
  std::memset(buffer, '#', sizeof buffer);
  char* untouched = buffer + 7;
  char* filePart = untouched;
  // One byte short: the characters would fit, but not the terminator. The call returns the size
  // needed and leaves filePart alone.
  EXPECT_EQ(GetFullPathNameA("name.txt", length, buffer, &filePart), length + 1);
  EXPECT_EQ(filePart, untouched);
  // The smallest size that works. Success returns the length without the terminator, so a result
  // below the size passed means that the text was written.
  EXPECT_EQ(GetFullPathNameA("name.txt", length + 1, buffer, &filePart), length);
  EXPECT_EQ(std::string(buffer), full);
  // "name.txt" has 8 characters, so in a path of length 30 the file part starts at offset 22.
  EXPECT_EQ(filePart, buffer + length - 8);
}

TEST(FullPathNameBuffer, EmptyNameFails) {
  char buffer[MAX_PATH];
  // An empty name does not stand for the current directory, as "." does; it returns 0.
  EXPECT_EQ(GetFullPathNameA("", sizeof buffer, buffer, nullptr), 0u);
}

}  // namespace
