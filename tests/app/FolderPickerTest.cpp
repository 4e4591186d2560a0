// The settings dialog's "..." buttons against the shell's own folder browser:
// it opens over the dialog with the edit's folder selected, a choice goes
// back into the edit, a cancelled browser leaves the edit alone, and no job
// setting changes either way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CopyApp.h"
#include "app/FolderPicker.h"
#include "app/MainDialog.h"
#include "framework/EntryPoint.h"
#include "resources/resource.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TempTree.h"
#include "tests/app/ProgramState.h"

namespace {

class FolderPicker : public ::testing::Test {
 protected:
  FolderPicker() {
    tree.makeFolder("first");
    tree.makeFolder("second/inner");
    copyApp.settings.source = "settings source";
    copyApp.settings.destination = "settings destination";
  }
  ProgramState program;
  TempTree tree;
};

WindowQuery settingsWindow() { return WindowQuery::dialog("Kelvane").withControl(IDC_SOURCE_EDIT); }

struct Button {
  const char* name;
  int button;
  int edit;
  const char* title;
};

const Button buttons[] = {
    {"source", IDC_BROWSE_SOURCE, IDC_SOURCE_EDIT, "Source folder:"},
    {"destination", IDC_BROWSE_DESTINATION, IDC_DESTINATION_EDIT, "Destination folder:"},
};

// Paths compared by their names: the native layer spells its paths with "/",
// the temporary tree with both.
std::string inWin32Spelling(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

bool shows(const std::vector<DialogDriver::Control>& controls, const std::string& text) {
  for (const DialogDriver::Control& control : controls) {
    if (control.visible && control.text == text) return true;
  }
  return false;
}

// The item of a tree view that the browser may show its folders in; the
// layout and the message numbers are the published ones, declared here
// because nothing else of the program uses a tree view.
struct TreeItem {
  UINT mask;
  void* item;
  UINT state;
  UINT stateMask;
  LPSTR text;
  int textMax;
  int image;
  int selectedImage;
  int children;
  LPARAM lParam;
};
const UINT treeGetNextItem = 0x1100 + 10;
const UINT treeGetItem = 0x1100 + 12;
const WPARAM treeCaret = 9;
const UINT treeItemText = 1;

// The tree view the browser shows its folders in, if it has one.
HWND treeOf(DialogDriver& d) {
  for (const DialogDriver::Control& control : d.controls()) {
    if (control.className == "SysTreeView32") return GetDlgItem(d.window(), control.id);
  }
  return nullptr;
}

// The name of the folder selected in the tree.
std::string selectedInTree(HWND tree) {
  TreeItem item{};
  item.item = reinterpret_cast<void*>(SendMessageA(tree, treeGetNextItem, treeCaret, 0));
  if (item.item == nullptr) return {};
  char name[MAX_PATH] = {};
  item.mask = treeItemText;
  item.text = name;
  item.textMax = MAX_PATH;
  SendMessageA(tree, treeGetItem, 0, reinterpret_cast<LPARAM>(&item));
  return name;
}

// A browser whose tree fills in after it is shown (Wine's) reaches the
// folder of a selection request a moment later; OK any sooner would take
// the folder it showed first. A browser without a tree makes the selection
// at once.
void waitForSelection(DialogDriver& d, const std::string& name) {
  const HWND tree = treeOf(d);
  if (tree == nullptr) return;
  d.waitUntil("the browser to select " + name, [tree, name] { return selectedInTree(tree) == name; });
}

// What the browser showed, and what the settings dialog's edit held after it.
struct Browse {
  bool titleShown = false;
  std::string editAfterwards;
};

// Opens the browser from the button and waits until it is up over the
// settings dialog; `use` then works it, and must close it.
Browse browseWith(DialogDriver& d, const Button& b, void (*use)(DialogDriver&, const std::string&),
                  const std::string& argument) {
  Browse seen;
  const HWND settings = d.window();
  d.press(b.button);
  if (d.waitFor(WindowQuery().withClass(WindowQuery::dialogClass).ownedBy(settings))) {
    seen.titleShown = shows(d.controls(), b.title);
    use(d, argument);
    d.waitGone();
  }
  d.waitFor(settingsWindow());
  seen.editAfterwards = d.text(b.edit);
  return seen;
}

void cancel(DialogDriver& d, const std::string&) { d.press(IDCANCEL); }

// What a user's click on a folder does, through the browser's documented
// message; then OK. Wine's tree may still be settling on the start folder
// and then drop the request, so it is made again until the tree shows it, as
// a user would click again.
void choose(DialogDriver& d, const std::string& folder) {
  const HWND browser = d.window();
  auto select = [browser, folder] {
    SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
  };
  const HWND tree = treeOf(d);
  if (tree == nullptr) {
    select();
  } else {
    d.waitUntil("the browser to select inner", [tree, select] {
      select();
      return selectedInTree(tree) == "inner";
    });
  }
  d.press(IDOK);
}

TEST_F(FolderPicker, ACancelledBrowserLeavesTheEditAsItWas) {
  const std::string texts[] = {"", tree.path("first"), tree.path("mistyped\\name")};
  for (const Button& b : buttons) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::string(b.name) + " [" + text + "]");
      Browse seen;
      MainDialog dialog(GetDesktopWindow());
      DialogDriver driver([&](DialogDriver& d) {
        d.waitFor(settingsWindow());
        d.setText(b.edit, text);
        seen = browseWith(d, b, cancel, "");
        d.press(IDCANCEL);
        d.waitGone();
      });
      EXPECT_EQ(dialog.runModal(), 0);
      driver.finish();
      EXPECT_TRUE(seen.titleShown);
      EXPECT_EQ(seen.editAfterwards, text);
      EXPECT_EQ(browseStartPath, text);
    }
  }
}

// The choice goes into the edit, and the next browse starts from it.
TEST_F(FolderPicker, AChosenFolderGoesIntoTheEditAndTheNextBrowseStartsThere) {
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.name);
    Browse chosen;
    Browse again;
    MainDialog dialog(GetDesktopWindow());
    DialogDriver driver([&](DialogDriver& d) {
      d.waitFor(settingsWindow());
      d.setText(b.edit, tree.path("first"));
      chosen = browseWith(d, b, choose, tree.path("second\\inner"));
      again = browseWith(d, b, cancel, "");
      d.press(IDCANCEL);
      d.waitGone();
    });
    EXPECT_EQ(dialog.runModal(), 0);
    driver.finish();
    EXPECT_EQ(inWin32Spelling(chosen.editAfterwards), inWin32Spelling(tree.path("second\\inner")));
    EXPECT_EQ(browseStartPath, chosen.editAfterwards);
    EXPECT_EQ(again.editAfterwards, chosen.editAfterwards);
    EXPECT_EQ(copyApp.settings.source, "settings source");
    EXPECT_EQ(copyApp.settings.destination, "settings destination");
  }
}

// OK straight away takes the folder the browser opened with: the edit's,
// as the shell spells it.
TEST_F(FolderPicker, TheBrowserOpensWithTheEditsFolderSelected) {
  const Button& b = buttons[0];
  Browse seen;
  MainDialog dialog(GetDesktopWindow());
  DialogDriver driver([&](DialogDriver& d) {
    d.waitFor(settingsWindow());
    d.setText(b.edit, tree.path("second\\inner") + "\\");
    seen = browseWith(d, b,
                      [](DialogDriver& browser, const std::string&) {
                        waitForSelection(browser, "inner");
                        browser.press(IDOK);
                      },
                      "");
    d.press(IDCANCEL);
    d.waitGone();
  });
  EXPECT_EQ(dialog.runModal(), 0);
  driver.finish();
  EXPECT_EQ(inWin32Spelling(seen.editAfterwards), inWin32Spelling(tree.path("second\\inner")));
}

}  // namespace

// A folder not made yet (the destination the job is to create, say) opens
// the browser at its nearest existing parent, not at the browser's root.
TEST_F(FolderPicker, AFolderNotMadeYetOpensAtItsNearestExistingParent) {
  struct Case {
    const char* typed;
    const char* opened;
    const char* name;
  };
  const Case cases[] = {{"second\\missing", "second", "second"},
                        {"second\\inner\\new\\deeper", "second\\inner", "inner"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Button& b = buttons[1];
    Browse seen;
    MainDialog dialog(GetDesktopWindow());
    const std::string name = c.name;
    DialogDriver driver([&](DialogDriver& d) {
      d.waitFor(settingsWindow());
      d.setText(b.edit, tree.path(c.typed));
      seen = browseWith(d, b,
                        [](DialogDriver& browser, const std::string& folder) {
                          waitForSelection(browser, folder);
                          browser.press(IDOK);
                        },
                        name);
      d.press(IDCANCEL);
      d.waitGone();
    });
    EXPECT_EQ(dialog.runModal(), 0);
    driver.finish();
    EXPECT_EQ(inWin32Spelling(seen.editAfterwards), inWin32Spelling(tree.path(c.opened)));
  }
}

TEST_F(FolderPicker, NearestExistingFolderWalksUpToAFolderThatIs) {
  tree.writeFile("second/file.txt", "not a folder");
  const std::string second = inWin32Spelling(tree.path("second"));
  EXPECT_EQ(inWin32Spelling(nearestExistingFolder(tree.path("second"))), second);
  EXPECT_EQ(inWin32Spelling(nearestExistingFolder(tree.path("second\\"))), second + "\\");
  EXPECT_EQ(inWin32Spelling(nearestExistingFolder(tree.path("second\\gone\\too"))), second);
  EXPECT_EQ(inWin32Spelling(nearestExistingFolder(tree.path("second\\file.txt"))), second);
  EXPECT_EQ(nearestExistingFolder(""), "");
}
