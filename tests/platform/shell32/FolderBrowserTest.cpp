// SHBrowseForFolderA driven as a user drives it, from a second thread: the
// dialog "Browse for Folder" with the title, OK and Cancel, the callback's
// BFFM_INITIALIZED and BFFM_SETSELECTIONA, and the item list it returns.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/shell32/BrowseSession.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/TempTree.h"
#include "tests/support/Wine.h"

namespace {

// Waits for the browser and, when a folder is expected, for the selection to
// reach it: Wine shows the browser before its tree has moved there.
DialogDriver::Script confirmWith(int button, const BrowseSession& session, const std::string& expected,
                                 std::string* title = nullptr) {
  return [button, &session, expected, title](DialogDriver& d) {
    d.waitFor(WindowQuery::dialog(BrowseSession::caption).withControl(IDOK).withControl(IDCANCEL));
    if (title != nullptr) *title = d.text(BrowseSession::titleId);
    if (!expected.empty())
      d.waitUntil("the selection to reach " + expected, [&] { return session.reported(expected); });
    d.press(button);
    d.waitGone();
  };
}

// The display name is the chosen folder's own name, as Windows gives it.
// Wine writes the folder's whole path instead.
std::string expectedDisplayName(const std::string& path, const std::string& name) {
  return Wine::isHost() ? path : name;
}

TEST(FolderBrowser, CancelReturnsNoList) {
  BrowseSession session;
  std::string title;
  DialogDriver driver(confirmWith(IDCANCEL, session, "", &title));
  LPITEMIDLIST chosen = session.run();
  driver.finish();
  EXPECT_EQ(chosen, nullptr);
  EXPECT_EQ(title, session.title);
  ASSERT_FALSE(session.heard().empty());
  EXPECT_EQ(session.heard().front(), static_cast<UINT>(BFFM_INITIALIZED));
  EXPECT_TRUE(session.initialized);
}

TEST(FolderBrowser, OkReturnsTheFolderTheCallbackSelected) {
  TempTree tree;
  tree.makeFolder("outer/picked");
  tree.makeFolder("other");
  const std::string picked = BrowseSession::spelled(tree.path("outer/picked"));
  struct Case {
    const char* name;
    std::vector<std::string> paths;  // selected in this order
    bool onPosixOnly;
  };
  const Case cases[] = {
      {"one selection", {tree.path("outer/picked")}, false},
      // Every path of the POSIX layer may use either separator; Windows'
      // browser takes backslashes only.
      {"with forward slashes", {tree.root() + "/outer/picked"}, true},
      {"the later of two", {tree.path("other"), tree.path("outer/picked")}, false},
      {"a missing folder after it is ignored", {tree.path("outer/picked"), tree.path("outer/missing")}, false},
      {"a file after it is ignored", {tree.path("outer/picked"), tree.path("outer/picked/../../file.txt")}, false},
  };
  tree.writeFile("file.txt", "not a folder");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.onPosixOnly && !PosixOnly::available()) continue;
    BrowseSession session;
    for (const std::string& path : c.paths) session.selections.push_back({true, path});
    DialogDriver driver(confirmWith(IDOK, session, picked));
    LPITEMIDLIST chosen = session.run();
    driver.finish();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(BrowseSession::pathOf(chosen), picked);
    EXPECT_EQ(session.displayName, expectedDisplayName(picked, "picked"));
    EXPECT_FALSE(session.reported(BrowseSession::spelled(tree.path("outer/missing"))));
    EXPECT_TRUE(BrowseSession::release(chosen));
  }
}

TEST(FolderBrowser, SelectsAFolderByItsItemList) {
  TempTree tree;
  tree.makeFolder("by list");
  const std::string folder = BrowseSession::spelled(tree.path("by list"));
  BrowseSession first;
  first.selections.push_back({true, folder});
  DialogDriver firstDriver(confirmWith(IDOK, first, folder));
  LPITEMIDLIST list = first.run();
  firstDriver.finish();
  ASSERT_NE(list, nullptr);

  BrowseSession second;
  second.selections.push_back({false, "", list});
  DialogDriver secondDriver(confirmWith(IDOK, second, folder));
  LPITEMIDLIST chosen = second.run();
  secondDriver.finish();
  EXPECT_EQ(BrowseSession::pathOf(chosen), folder);
  BrowseSession::release(chosen);
  BrowseSession::release(list);
}

}  // namespace
