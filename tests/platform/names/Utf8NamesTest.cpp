// The ANSI calls with names and texts outside every legacy code page. The
// tool passes them through untouched, which works only while the ANSI code
// page is UTF-8: on Windows this executable carries the program's manifest,
// which asks for it; the POSIX layer speaks nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/ScopedCurrentDirectory.h"
#include "tests/support/SearchResult.h"
#include "tests/support/TempTree.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// The POSIX layer answers with "/" between the parts, Windows with a backslash.
std::string withBackslashes(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

TEST(Utf8Names, TheAnsiCodePageIsUtf8) { EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)); }

// Made and read through the Win32 calls, checked through the standard library
// (which names files in UTF-16 on Windows, whatever the code page).
TEST(Utf8Names, FoldersAndFilesAreMadeCopiedAndDeletedUnderTheirNames) {
  TempTree tree;
  tree.writeFile("東京.txt", "東京");

  EXPECT_TRUE(CreateDirectoryA(tree.path("日本").c_str(), nullptr));
  EXPECT_TRUE(fs::is_directory(fs::u8path(tree.root()) / fs::u8path("日本")));
  EXPECT_TRUE(CopyFileA(tree.path("東京.txt").c_str(), tree.path("日本\\Łódź.txt").c_str(), TRUE));
  EXPECT_EQ(tree.readFile("日本/Łódź.txt"), "東京");
  EXPECT_EQ(GetFileAttributesA(tree.path("日本\\Łódź.txt").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_TRUE(DeleteFileA(tree.path("東京.txt").c_str()));
  EXPECT_FALSE(tree.exists("東京.txt"));
}

TEST(Utf8Names, ASearchReportsAndMatchesTheNames) {
  TempTree tree;
  tree.writeFile("東京.txt", "");
  tree.writeFile("Łódź.txt", "");
  tree.writeFile("a.log", "");
  tree.makeFolder("日本");
  struct Case {
    const char* pattern;
    Names names;
  };
  const Case cases[] = {
      {"*", {".", "..", "a.log", "Łódź.txt", "日本", "東京.txt"}},
      {"*.txt", {"Łódź.txt", "東京.txt"}},
      // one "?" for each character, however many bytes it takes
      {"??.txt", {"東京.txt"}},
      {"?ódź.*", {"Łódź.txt"}},
      {"日本", {"日本"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    Names found = SearchResult::of(tree.path(c.pattern)).names();
    Names expected = c.names;
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
  }
}

TEST(Utf8Names, TheCurrentFolderAndFullPathsKeepTheNames) {
  TempTree tree;
  tree.makeFolder("日本/Łódź");
  ScopedCurrentDirectory restored(tree.native(""));

  ASSERT_TRUE(SetCurrentDirectoryA(tree.path("日本").c_str()));
  char current[MAX_PATH] = {};
  ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, current), 0u);
  EXPECT_EQ(withBackslashes(current), withBackslashes(tree.path("日本")));
  char full[MAX_PATH] = {};
  ASSERT_NE(GetFullPathNameA("Łódź\\東京.txt", MAX_PATH, full, nullptr), 0u);
  EXPECT_EQ(withBackslashes(full), withBackslashes(tree.path("日本\\Łódź\\東京.txt")));
}

// WM_GETTEXTLENGTH may count more than the text, never less: the tool sizes
// its buffer by it, so a count in characters would cut every name short.
TEST(Utf8Names, ControlsHoldAndReturnTheTexts) {
  const std::string text = "C:\\写真\\Łódź\\東京.txt";
  for (const char* className : {"EDIT", "STATIC", "BUTTON"}) {
    SCOPED_TRACE(className);
    HWND control = CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 200, 20, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(SetWindowTextA(control, text.c_str()));
    const LRESULT length = SendMessageA(control, WM_GETTEXTLENGTH, 0, 0);
    EXPECT_GE(length, static_cast<LRESULT>(text.size()));
    std::string back(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = SendMessageA(control, WM_GETTEXT, back.size(), reinterpret_cast<LPARAM>(&back[0]));
    back.resize(static_cast<std::size_t>(copied));
    EXPECT_EQ(back, text);
    DestroyWindow(control);
  }
}

}  // namespace
