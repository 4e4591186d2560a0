// What a search reports for each entry, how patterns are spelt, and how a
// search begins, ends and fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/ScopedCurrentDirectory.h"
#include "tests/support/SearchResult.h"
#include "tests/support/TempTree.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// The pattern under the tree's root exactly as written, forward slashes included.
std::string under(const TempTree& tree, const char* pattern) { return tree.root() + "\\" + pattern; }

std::int64_t unixSecondsOf(const FILETIME& time) {
  const std::uint64_t ticks = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<std::int64_t>(ticks / 10000000u) - 11644473600LL;
}

std::int64_t unixSecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST(FindRecord, ReportsSizeAttributesAndNames) {
  TempTree tree;
  tree.writeFile("five.txt", "12345");
  tree.writeFile("locked.txt", "x");
  tree.setReadOnly("locked.txt", true);
  tree.makeFolder("sub");
  SearchResult result = SearchResult::of(tree.path("*"));
  ASSERT_TRUE(result.found());

  const WIN32_FIND_DATAA* five = result.entry("five.txt");
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(five->nFileSizeHigh, 0u);
  EXPECT_EQ(five->nFileSizeLow, 5u);
  EXPECT_EQ(five->cAlternateFileName[0], '\0');

  const WIN32_FIND_DATAA* locked = result.entry("locked.txt");
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));

  for (const char* folder : {".", "..", "sub"}) {
    const WIN32_FIND_DATAA* entry = result.entry(folder);
    ASSERT_NE(entry, nullptr) << folder;
    EXPECT_EQ(entry->dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY)) << folder;
  }
}

// Every entry of a search carries the attributes GetFileAttributesA gives the same name.
TEST(FindRecord, AgreesWithGetFileAttributes) {
  TempTree tree;
  tree.writeFile("plain.txt", "p");
  tree.writeFile("sub/inner.txt", "i");
  tree.writeFile("ro.txt", "r");
  tree.setReadOnly("ro.txt", true);
  std::error_code noLinks;
  fs::create_symlink("plain.txt", tree.native("file-link"), noLinks);
  fs::create_directory_symlink("sub", tree.native("folder-link"), noLinks);
  SearchResult result = SearchResult::of(tree.path("*"));
  ASSERT_TRUE(result.found());
  for (const WIN32_FIND_DATAA& entry : result.entries) {
    const std::string name = entry.cFileName;
    if (name == "." || name == "..") continue;
    EXPECT_EQ(entry.dwFileAttributes, GetFileAttributesA(tree.path(name).c_str())) << name;
  }
}

TEST(FindRecord, SplitsSizesAbove4GiBIntoHighAndLow) {
  TempTree tree;
  tree.writeFile("big", "");
  const std::uintmax_t size = (std::uintmax_t{5} << 30) + 3;  // sparse where the file system can
  std::error_code ec;
  fs::resize_file(tree.native("big"), size, ec);
  if (ec) GTEST_SKIP() << "cannot make a file of 5 GiB here: " << ec.message();
  SearchResult result = SearchResult::of(tree.path("big"));
  ASSERT_TRUE(result.found());
  EXPECT_EQ(result.entries[0].nFileSizeHigh, 1u);
  EXPECT_EQ(result.entries[0].nFileSizeLow, 0x40000003u);
}

// FILETIME counts 100 ns steps from 1601; a file written just now must say so.
TEST(FindRecord, ReportsTimesAsFileTimes) {
  TempTree tree;
  const std::int64_t before = unixSecondsNow() - 2;
  tree.writeFile("new.txt", "n");
  const std::int64_t after = unixSecondsNow() + 2;
  SearchResult result = SearchResult::of(tree.path("new.txt"));
  ASSERT_TRUE(result.found());
  const WIN32_FIND_DATAA& entry = result.entries[0];
  for (const FILETIME* time : {&entry.ftLastWriteTime, &entry.ftCreationTime, &entry.ftLastAccessTime}) {
    EXPECT_GE(unixSecondsOf(*time), before);
    EXPECT_LE(unixSecondsOf(*time), after);
  }
}

struct SpellingCase {
  const char* pattern;
  Names expected;
};

class FindPatternSpelling : public ::testing::TestWithParam<SpellingCase> {};

// Separators of either kind, and "." and ".." resolved on the text before
// anything is looked up, as Win32 resolves them.
TEST_P(FindPatternSpelling, ResolvesTheFolderAsWin32Does) {
  TempTree tree;
  tree.writeFile("dir/a.txt", "a");
  tree.makeFolder("dir/sub");
  SearchResult result = SearchResult::of(under(tree, GetParam().pattern));
  ASSERT_TRUE(result.found()) << GetParam().pattern << ": error " << result.firstError;
  EXPECT_EQ(result.names(), GetParam().expected) << GetParam().pattern;
}

const Names dirListing = {".", "..", "a.txt", "sub"};

INSTANTIATE_TEST_SUITE_P(Patterns, FindPatternSpelling,
                         ::testing::Values(SpellingCase{"dir\\*", dirListing}, SpellingCase{"dir/*", dirListing},
                                           SpellingCase{"dir\\\\*", dirListing}, SpellingCase{"dir\\.\\*", dirListing},
                                           SpellingCase{"dir\\sub\\..\\*", dirListing},
                                           SpellingCase{"missing\\..\\dir\\*", dirListing},
                                           SpellingCase{"dir", {"dir"}}, SpellingCase{"dir\\.", {"dir"}},
                                           SpellingCase{"dir\\sub\\..", {"dir"}}, SpellingCase{"dir\\sub", {"sub"}}));

TEST(FindSearch, EndsWithNoMoreFilesEveryTimeAndCloses) {
  TempTree tree;
  tree.writeFile("only.txt", "o");
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(tree.path("*.txt").c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "only.txt");
  for (int call = 0; call < 2; ++call) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(FindNextFileA(search, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  }
  EXPECT_TRUE(FindClose(search));
}

// A search reports the folder as it was when it began: entries made later do
// not appear, entries removed later still do.
// A folder with nothing in it still has its "." and "..": a search finds
// those two and no more (the job reads an empty destination so).
TEST(FindSearch, InAnEmptyFolderFindsOnlyTheDotEntries) {
  TempTree tree;
  tree.makeFolder("empty");
  EXPECT_EQ(SearchResult::of(tree.path("empty\\*")).names(), (Names{".", ".."}));
}

TEST(FindSearch, IsASnapshotOfTheFolder) {
  TempTree tree;
  for (const char* name : {"a.f", "b.f", "c.f"}) tree.writeFile(name, name);
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(tree.path("*.f").c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  tree.writeFile("d.f", "d");
  fs::remove(tree.native("c.f"));
  Names names{data.cFileName};
  while (FindNextFileA(search, &data)) names.emplace_back(data.cFileName);
  FindClose(search);
  EXPECT_EQ(names, (Names{"a.f", "b.f", "c.f"}));
}

// Only the pattern's own folder part must be free of wildcards; a POSIX current
// directory may be named with them.
TEST(FindSearch, WorksInACurrentDirectoryNamedWithWildcards) {
  TempTree tree;
  std::error_code ec;
  fs::create_directory(tree.native("") / "what?*", ec);
  if (ec) GTEST_SKIP() << "this system cannot make a name that holds wildcards";
  tree.writeFile("what?*/inside.txt", "i");
  ScopedCurrentDirectory inside(tree.native("") / "what?*");
  EXPECT_EQ(SearchResult::of("*.txt").names(), Names{"inside.txt"});
}

struct ErrorCase {
  const char* pattern;  // relative to the tree; "" is the empty pattern itself
  DWORD error;
};

class FindPatternFailure : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FindPatternFailure, ReturnsInvalidHandleWithTheWin32Error) {
  TempTree tree;
  tree.writeFile("dir/a.txt", "a");
  tree.writeFile("file.txt", "f");
  const std::string pattern = GetParam().pattern[0] == '\0' ? std::string() : under(tree, GetParam().pattern);
  SearchResult result = SearchResult::of(pattern);
  EXPECT_FALSE(result.found()) << GetParam().pattern;
  EXPECT_EQ(result.firstError, GetParam().error) << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FindPatternFailure,
    ::testing::Values(ErrorCase{"", ERROR_PATH_NOT_FOUND}, ErrorCase{"dir\\nothing*", ERROR_FILE_NOT_FOUND},
                      ErrorCase{"dir\\a.tx", ERROR_FILE_NOT_FOUND},
                      // A pattern that ends with a separator has an empty mask, which
                      // matches nothing, whether the folder exists or not.
                      ErrorCase{"dir\\", ERROR_FILE_NOT_FOUND}, ErrorCase{"dir/", ERROR_FILE_NOT_FOUND},
                      ErrorCase{"missing\\", ERROR_FILE_NOT_FOUND}, ErrorCase{"missing\\*", ERROR_PATH_NOT_FOUND},
                      ErrorCase{"missing\\deeper\\*", ERROR_PATH_NOT_FOUND},
                      ErrorCase{"file.txt\\sub\\*", ERROR_PATH_NOT_FOUND},
                      // Wine's answer when the folder of the pattern is a file; the
                      // documentation names none.
                      ErrorCase{"file.txt\\*", ERROR_INVALID_NAME},
                      // Windows refuses wildcards in the folder part; a POSIX folder may be
                      // named so, and there is none called "di?" here.
                      ErrorCase{"di?\\*", static_cast<DWORD>(PosixOnly::available() ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_NAME)}));

// Only the last component holds wildcards: a POSIX folder named with them is
// searched as named. Windows has no such names, so the row is the POSIX build's.
TEST(FindSearch, TakesWildcardsInTheFolderPartLiterally) {
  if (!PosixOnly::available()) GTEST_SKIP() << "no Windows name holds a wildcard";
  TempTree tree;
  tree.writeFile("dir*star/inside.txt", "i");
  tree.writeFile("dirxstar/other.txt", "o");
  EXPECT_EQ(SearchResult::of(under(tree, "dir*star\\*.txt")).names(), Names{"inside.txt"});
  EXPECT_EQ(SearchResult::of(under(tree, "dir?star/*")).firstError, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(FindFailure, FolderThatCannotBeReadIsAccessDenied) {
  if (!PosixOnly::available()) {
    GTEST_SKIP() << "no way to take read access from a folder through the standard library here "
                    "(Windows access lists are out of its reach; Wine maps only POSIX bits, which root ignores)";
  }
  TempTree tree;
  tree.writeFile("locked/a.txt", "a");
  fs::permissions(tree.native("locked"), fs::perms::none);
  const std::string pattern = tree.path("locked\\*");
  // Root reads any folder, so the search runs as an unprivileged user.
  int code = PosixOnly::runInChild([&] {
    if (!PosixOnly::dropPrivileges()) return 200;
    SearchResult result = SearchResult::of(pattern);
    return result.found() ? 201 : static_cast<int>(result.firstError);
  });
  EXPECT_EQ(code, static_cast<int>(ERROR_ACCESS_DENIED));
}

// A POSIX name may hold a backslash, which every Win32 call would split into
// two components. The search reports it as Windows reports a name its code
// page cannot spell, with "?" in each place it cannot show, so that a caller
// sees the entry and knows that no call can reach it by that name. The mask
// matches the real name.
TEST(FindSearch, ReportsANameHoldingABackslashWithAQuestionMark) {
  TempTree tree;
  tree.writeFile("plain.txt", "p");
  { std::ofstream make(tree.native("") / "back\\slash.txt"); }
  if (tree.listFolder("") != Names{"back\\slash.txt", "plain.txt"}) {
    GTEST_SKIP() << "this system cannot make a name that holds a backslash";
  }
  EXPECT_EQ(SearchResult::of(tree.path("*")).names(), (Names{".", "..", "back?slash.txt", "plain.txt"}));
  EXPECT_EQ(SearchResult::of(tree.path("*slash*")).names(), (Names{"back?slash.txt"}));
  EXPECT_EQ(GetFileAttributesA(tree.path("back?slash.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Natively a FIFO, a socket or a device is no file a copy can read: the
// search and GetFileAttributesA mark it FILE_ATTRIBUTE_DEVICE, which no
// regular file or folder carries (on Windows the bit is the system's own).
TEST(FindRecord, MarksWhatIsNoRegularFileAsADevice) {
  TempTree tree;
  tree.writeFile("plain.txt", "p");
  tree.makeFolder("folder");
  for (const char* name : {"plain.txt", "folder"}) {
    const SearchResult found = SearchResult::of(tree.path(name));
    ASSERT_TRUE(found.found()) << name;
    EXPECT_EQ(found.entries.front().dwFileAttributes & FILE_ATTRIBUTE_DEVICE, 0u) << name;
    EXPECT_EQ(GetFileAttributesA(tree.path(name).c_str()) & FILE_ATTRIBUTE_DEVICE, 0u) << name;
  }
  if (!PosixOnly::makeFifo(tree.native("pipe").string())) GTEST_SKIP() << "no FIFOs here";
  const SearchResult pipe = SearchResult::of(tree.path("pipe"));
  ASSERT_TRUE(pipe.found());
  EXPECT_NE(pipe.entries.front().dwFileAttributes & FILE_ATTRIBUTE_DEVICE, 0u);
  EXPECT_EQ(pipe.entries.front().dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_NE(GetFileAttributesA(tree.path("pipe").c_str()) & FILE_ATTRIBUTE_DEVICE, 0u);
}

}  // namespace
