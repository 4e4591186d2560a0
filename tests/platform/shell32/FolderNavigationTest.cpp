// Our own browser's way through the folders: a list of the shown folder's
// sub-folders, ".." first except at the browser's root, Enter or a
// double-click on an entry to go there, the arrows to select. Windows shows a
// tree instead, so these run on POSIX only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/shell32/BrowseSession.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/TempTree.h"

namespace {

using Entries = std::vector<std::string>;

Entries entriesOf(HWND browser) {
  HWND list = GetDlgItem(browser, BrowseSession::treeId);
  Entries entries;
  LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[MAX_PATH] = {};
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    entries.push_back(text);
  }
  return entries;
}

void highlight(DialogDriver& d, int index) {
  SendDlgItemMessageA(d.window(), BrowseSession::treeId, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool shows(DialogDriver& d, const Entries& expected) {
  return d.waitUntil("the list to show " + std::to_string(expected.size()) + " entries",
                     [&] { return entriesOf(d.window()) == expected; });
}

class FolderNavigation : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PosixOnly::available()) GTEST_SKIP() << "Windows' browser shows a tree, not our list";
    tree.makeFolder("Beta");
    tree.makeFolder("alpha");
    tree.makeFolder("Gamma/inner");
    tree.writeFile("file.txt", "not a folder");
  }
  std::string path(const std::string& relative) { return BrowseSession::spelled(tree.path(relative)); }

  // An item list for the tree's root, chosen in a browser of its own.
  LPITEMIDLIST rootList() {
    BrowseSession session;
    session.selections.push_back({true, tree.root()});
    DialogDriver driver([&](DialogDriver& d) {
      d.waitFor(WindowQuery::dialog(BrowseSession::caption));
      d.press(IDOK);
      d.waitGone();
    });
    LPITEMIDLIST list = session.run();
    driver.finish();
    return list;
  }

  TempTree tree;
};

TEST_F(FolderNavigation, GoesInAndUpWithinTheRoot) {
  LPITEMIDLIST root = rootList();
  ASSERT_NE(root, nullptr);
  BrowseSession session;
  session.root = root;
  session.selections.push_back({true, "/"});  // outside the root: ignored
  std::string shownPath;
  DialogDriver driver([&](DialogDriver& d) {
    d.waitFor(WindowQuery::dialog(BrowseSession::caption));
    // Sorted without regard to case, files left out, no way up from the root.
    shows(d, {"alpha", "Beta", "Gamma"});
    highlight(d, 1);
    d.pressKey(VK_DOWN, BrowseSession::treeId);  // a user's selection is reported
    d.waitUntil("Gamma to be reported", [&] { return session.reported(path("Gamma")); });
    d.pressKey(VK_RETURN, BrowseSession::treeId);
    shows(d, {"..", "inner"});
    highlight(d, 1);
    SendMessageA(d.window(), WM_COMMAND, MAKEWPARAM(BrowseSession::treeId, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(GetDlgItem(d.window(), BrowseSession::treeId)));
    shows(d, {".."});
    highlight(d, 0);
    d.pressKey(VK_RETURN, BrowseSession::treeId);
    shows(d, {"..", "inner"});
    d.press(IDOK);
    d.waitGone();
  });
  LPITEMIDLIST chosen = session.run();
  driver.finish();
  EXPECT_EQ(BrowseSession::pathOf(chosen), path("Gamma"));
  EXPECT_EQ(session.displayName, "Gamma");
  EXPECT_TRUE(session.reported(path("Gamma/inner")));
  EXPECT_FALSE(session.reported("/"));
  BrowseSession::release(chosen);
  BrowseSession::release(root);
}

TEST_F(FolderNavigation, OkTakesTheHighlightedSubFolder) {
  BrowseSession session;
  session.selections.push_back({true, tree.root()});
  DialogDriver driver([&](DialogDriver& d) {
    d.waitFor(WindowQuery::dialog(BrowseSession::caption));
    shows(d, {"..", "alpha", "Beta", "Gamma"});
    highlight(d, 1);
    d.pressKey(VK_DOWN, BrowseSession::treeId);
    d.waitUntil("Beta to be reported", [&] { return session.reported(path("Beta")); });
    d.press(IDOK);
    d.waitGone();
  });
  LPITEMIDLIST chosen = session.run();
  driver.finish();
  EXPECT_EQ(BrowseSession::pathOf(chosen), path("Beta"));
  EXPECT_EQ(session.displayName, "Beta");
  BrowseSession::release(chosen);
}

TEST_F(FolderNavigation, TheRootIsChosenAsSlash) {
  LPITEMIDLIST drives = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives), S_OK);
  BrowseSession session;
  session.root = drives;
  DialogDriver driver([&](DialogDriver& d) {
    d.waitFor(WindowQuery::dialog(BrowseSession::caption));
    d.waitUntil("the root's folders", [&] {
      Entries entries = entriesOf(d.window());
      return !entries.empty() && entries.front() != "..";
    });
    d.press(IDOK);
    d.waitGone();
  });
  LPITEMIDLIST chosen = session.run();
  driver.finish();
  EXPECT_EQ(BrowseSession::pathOf(chosen), "/");
  EXPECT_EQ(session.displayName, "/");
  BrowseSession::release(chosen);
  BrowseSession::release(drives);
}

// With nothing highlighted, as the browser opens and after going into a
// folder, the shown folder is the selection: the first Down goes to its
// first sub-folder, not to "..", and where it has none Down leaves the
// selection there, so that Enter still means OK.
TEST_F(FolderNavigation, TheFirstDownGoesToTheFirstSubFolder) {
  BrowseSession session;
  session.selections.push_back({true, tree.root()});
  LRESULT highlightedAfterOpening = -2;
  DialogDriver driver([&](DialogDriver& d) {
    d.waitFor(WindowQuery::dialog(BrowseSession::caption));
    shows(d, {"..", "alpha", "Beta", "Gamma"});
    d.pressKey(VK_DOWN, BrowseSession::treeId);
    d.waitUntil("alpha to be reported", [&] { return session.reported(path("alpha")); });
    highlightedAfterOpening = SendDlgItemMessageA(d.window(), BrowseSession::treeId, LB_GETCURSEL, 0, 0);
    d.pressKey(VK_END, BrowseSession::treeId);
    d.waitUntil("Gamma to be reported", [&] { return session.reported(path("Gamma")); });
    d.pressKey(VK_RETURN, BrowseSession::treeId);
    shows(d, {"..", "inner"});
    d.pressKey(VK_DOWN, BrowseSession::treeId);
    d.waitUntil("inner to be reported", [&] { return session.reported(path("Gamma/inner")); });
    d.pressKey(VK_RETURN, BrowseSession::treeId);
    shows(d, {".."});
    d.pressKey(VK_DOWN, BrowseSession::treeId);
    d.pressKey(VK_RETURN, BrowseSession::treeId);
    d.waitGone();
  });
  LPITEMIDLIST chosen = session.run();
  driver.finish();
  EXPECT_EQ(highlightedAfterOpening, 1);
  EXPECT_EQ(BrowseSession::pathOf(chosen), path("Gamma/inner"));
  BrowseSession::release(chosen);
}

// BIF_RETURNONLYFSDIRS: a folder that has gone while the browser showed it
// cannot be confirmed; the browser stays open.
TEST_F(FolderNavigation, RefusesAFolderThatHasGone) {
  tree.makeFolder("doomed");
  BrowseSession session;
  session.selections.push_back({true, tree.path("doomed")});
  bool stayedOpen = false;
  DialogDriver driver([&](DialogDriver& d) {
    d.waitFor(WindowQuery::dialog(BrowseSession::caption));
    d.waitUntil("doomed to be selected", [&] { return session.reported(path("doomed")); });
    std::filesystem::remove(tree.native("doomed"));
    d.press(IDOK);
    d.waitUntil("OK to be disabled", [&] { return !d.isEnabled(IDOK); });
    stayedOpen = IsWindow(d.window()) != FALSE;
    d.press(IDCANCEL);
    d.waitGone();
  });
  LPITEMIDLIST chosen = session.run();
  driver.finish();
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(chosen, nullptr);
}

}  // namespace
