// Names that no legacy ANSI code page holds, Japanese and Polish side by side,
// from the settings dialog's edits through the lister and the progress dialog
// to the targets. The Windows build reaches them because its manifest makes
// UTF-8 the ANSI code page (this executable carries the same manifest);
// natively every name is UTF-8 bytes already.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/DisplayPath.h"
#include "app/MainDialog.h"
#include "resources/resource.h"
#include "tests/support/DialogDriver.h"
#include "tests/app/CopyJobFixture.h"

namespace {

using Files = std::map<std::string, std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Bytes that a code page conversion would mangle if it touched the contents.
const char jpegStart[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\xFF\xD9";
const std::string jpegBytes(jpegStart, sizeof jpegStart - 1);

struct SeparatorCase {
  const char* name;
  const char* separator;
  // Each source below the source folder, with "/" between its parts, and its target below the destination.
  std::vector<std::pair<std::string, std::string>> targets;
};

class UnicodeNamesTest : public CopyJobFixture, public ::testing::WithParamInterface<SeparatorCase> {
 protected:
  void SetUp() override {
    CopyJobFixture::SetUp();
    tree.writeFile("写真/日本/IMG_0001.JPG", jpegBytes);
    tree.writeFile("写真/Łódź/a.txt", "Łódź");
    tree.writeFile("写真/東京.txt", "東京");
    copyApp.settings = JobSettings{};
    copyApp.settings.mask = "*";
    copyApp.settings.separator = GetParam().separator;
  }

  // The folders typed into the settings dialog as a user would, with the
  // texts the edits then held; the missing destination is created.
  void confirmSettings(const std::string& source, const std::string& destination) {
    DialogDriver driver([&](DialogDriver& d) {
      d.waitFor(WindowQuery::dialog("Kelvane").withControl(IDC_SOURCE_EDIT));
      d.setText(IDC_SOURCE_EDIT, source);
      d.setText(IDC_DESTINATION_EDIT, destination);
      shownSource = d.text(IDC_SOURCE_EDIT);
      shownDestination = d.text(IDC_DESTINATION_EDIT);
      d.press(IDOK);
      d.answerMessageBox("Kelvane",
                         "Destination folder doesn't exist!\nDo you want to create destination folder?", IDYES);
      d.waitGone();
    });
    MainDialog settingsDialog(GetDesktopWindow());
    EXPECT_EQ(settingsDialog.runModal(), IDOK);
    driver.finish();
  }

  std::string shownSource, shownDestination;
};

// The lister's order among sibling folders is the file system's, so the
// pairs are compared as a set; the top folder's file still comes first.
TEST_P(UnicodeNamesTest, AreTypedListedShownAndCopiedUnderTheirOwnNames) {
  const std::string source = tree.path("写真");
  const std::string destination = tree.path("コピー");

  confirmSettings(source, destination);
  ASSERT_EQ(shownSource, source);
  ASSERT_EQ(shownDestination, destination);
  ASSERT_EQ(copyApp.settings.source, source);
  ASSERT_EQ(copyApp.settings.destination, destination);
  EXPECT_EQ(runJob(), 0);

  Files expectedFiles;
  Pairs expectedPairs;
  const Files contents = {{"日本/IMG_0001.JPG", jpegBytes}, {"Łódź/a.txt", "Łódź"}, {"東京.txt", "東京"}};
  for (const auto& [from, to] : GetParam().targets) {
    expectedFiles[to] = contents.at(from);
    std::string shownFrom = from, shownTo = to;
    std::replace(shownFrom.begin(), shownFrom.end(), '/', '\\');
    std::replace(shownTo.begin(), shownTo.end(), '/', '\\');
    expectedPairs.emplace_back(displayPath(source + "\\" + shownFrom), displayPath(destination + "\\" + shownTo));
  }
  EXPECT_EQ(filesUnder("コピー"), expectedFiles);
  EXPECT_EQ(filesUnder("写真"), contents);

  Pairs shown = shownPairs();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown.front().first, displayPath(source + "\\東京.txt"));
  std::sort(shown.begin(), shown.end());
  std::sort(expectedPairs.begin(), expectedPairs.end());
  EXPECT_EQ(shown, expectedPairs);
  EXPECT_EQ(dialog.textsOf(0), (std::vector<std::string>{"Kelvane", "Kelvane (1/3)", "Kelvane (2/3)", "Kelvane (3/3)"}));
}

INSTANTIATE_TEST_SUITE_P(
    Separators, UnicodeNamesTest,
    ::testing::Values(
        SeparatorCase{"Flattened", ".",
                      {{"日本/IMG_0001.JPG", "日本.IMG_0001.JPG"}, {"Łódź/a.txt", "Łódź.a.txt"}, {"東京.txt", "東京.txt"}}},
        // The tree re-created: the folders are made under their own names.
        SeparatorCase{"Recreated", "/",
                      {{"日本/IMG_0001.JPG", "日本/IMG_0001.JPG"}, {"Łódź/a.txt", "Łódź/a.txt"}, {"東京.txt", "東京.txt"}}}),
    [](const ::testing::TestParamInfo<SeparatorCase>& c) { return std::string(c.param.name); });

}  // namespace
