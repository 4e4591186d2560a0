// How a search spells a name its ANSI code page lacks. This executable has
// no manifest: under Wine it runs with the locale's legacy code page (1252
// for the locales the tests use), as a program without the manifest does on
// Windows; natively, and wherever the code page is UTF-8, every name is
// spelt as it is. Under a legacy code page "İ" comes back as the best-fit
// look-alike "I", which a search blind to case takes for the folder "i":
// the lister leaves out a name that does not find itself again.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/TempTree.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry = {};
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (std::strcmp(entry.cFileName, ".") != 0 && std::strcmp(entry.cFileName, "..") != 0)
      names.push_back(entry.cFileName);
  } while (FindNextFileA(search, &entry) != 0);
  FindClose(search);
  return names;
}

// The name of the entry a search for exactly `name` finds, or "" for none.
std::string foundAs(const std::string& folder, const std::string& name) {
  WIN32_FIND_DATAA entry = {};
  HANDLE search = FindFirstFileA((folder + "\\" + name).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return std::string();
  FindClose(search);
  return entry.cFileName;
}

TEST(BestFitName, ANameTheCodePageLacksDoesNotFindItselfAgain) {
  const std::string dottedCapitalI = "\xC4\xB0";  // U+0130 in UTF-8
  for (const bool withLowercase : {false, true}) {
    SCOPED_TRACE(withLowercase ? "beside the folder i" : "alone");
    TempTree tree;
    fs::create_directory(fs::u8path(tree.root()) / fs::u8path(dottedCapitalI));
    if (withLowercase) tree.makeFolder("i");
    std::string listed;
    for (const std::string& name : namesIn(tree.root())) {
      if (name != "i") listed = name;
    }
    ASSERT_FALSE(listed.empty());
    if (GetACP() == CP_UTF8) {
      EXPECT_EQ(listed, dottedCapitalI);
      EXPECT_EQ(foundAs(tree.root(), listed), listed);
    } else {
      EXPECT_NE(listed, dottedCapitalI) << "the code page " << GetACP() << " has no such letter";
      EXPECT_NE(foundAs(tree.root(), listed), listed) << "listed as " << listed;
      if (withLowercase) {
        EXPECT_EQ(foundAs(tree.root(), listed), "i") << "listed as " << listed;
      }
    }
  }
}

}  // namespace
