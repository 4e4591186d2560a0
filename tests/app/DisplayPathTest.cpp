// Paths as the box and the progress dialog show them: in the platform's own
// separator, below a named folder, and shortened in the middle by characters.
#include "app/DisplayPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

// The expected text with "|" for the platform's separator.
std::string withSeparator(std::string text) {
  for (char& c : text) {
    if (c == '|') c = platformPathSeparator;
  }
  return text;
}

TEST(DisplayPath, UsesThePlatformsSeparatorBelowTheFolder) {
  struct Case {
    const char* path;
    const char* folder;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"/tmp/x\\photos\\2023\\02\\IMG_0001.JPG", "", "|tmp|x|photos|2023|02|IMG_0001.JPG"},
      {"/tmp/x\\photos\\2023\\IMG_0001.JPG", "/tmp/x\\", "photos|2023|IMG_0001.JPG"},
      {"C:\\src\\a.txt", "C:\\src\\", "a.txt"},
      // Not below the folder: whole.
      {"C:\\other\\a.txt", "C:\\src\\", "C:|other|a.txt"},
      {"C:\\src\\", "C:\\src\\", "C:|src|"},
      // A folder given with its own separator meets the job's: one is shown.
      {"/tmp/src/\\a.txt", "", "|tmp|src|a.txt"},
      {"\\\\server\\share\\a.txt", "", "||server|share|a.txt"},
      {"", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(displayPath(c.path, c.folder), withSeparator(c.shown)) << c.path;
}

TEST(DisplayPath, CountsCharactersNotBytes) {
  EXPECT_EQ(characterCount(""), 0u);
  EXPECT_EQ(characterCount("abc"), 3u);
  EXPECT_EQ(characterCount("Łódź"), 4u);
  EXPECT_EQ(characterCount("日本\\東京.txt"), 9u);
  EXPECT_EQ(characterCount("\xF0\x9F\x93\xB7"), 1u);  // one character outside the basic plane
}

TEST(DisplayPath, ShortensInTheMiddleAndNeverCutsACharacter) {
  struct Case {
    std::string text;
    std::size_t width;
    std::string shown;
  };
  const std::string e = "\xE2\x80\xA6";
  const std::string camera = "\xF0\x9F\x93\xB7";  // four bytes, outside the basic plane
  const std::vector<Case> cases = {
      {"abcdefghij", 10, "abcdefghij"},
      {"abcdefghij", 20, "abcdefghij"},
      {"abcdefghij", 9, "abcd" + e + "ghij"},
      {"abcdefghij", 6, "ab" + e + "hij"},
      {"abcdefghij", 1, e},
      {"abcdefghij", 0, ""},
      {"日本語の長い名前.txt", 7, "日本語" + e + "txt"},
      {"ŁŁŁŁŁŁŁŁŁŁ", 5, "ŁŁ" + e + "ŁŁ"},
      {camera + camera + camera + camera, 3, camera + e + camera},
  };
  for (const Case& c : cases) {
    const std::string shown = shortenedInTheMiddle(c.text, c.width);
    EXPECT_EQ(shown, c.shown) << c.text << " in " << c.width;
    EXPECT_LE(characterCount(shown), c.width) << c.text;
  }
}

}  // namespace
