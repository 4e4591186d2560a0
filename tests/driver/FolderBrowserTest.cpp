// The driver against the shell's folder browser, the one dialog of Kelvane
// that the system builds: found through its owner, read, and confirmed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "tests/support/DialogDriver.h"
#include "tests/support/TempTree.h"

namespace {

const char* const title = "Source folder:";

struct Start {
  std::string path;
  std::atomic<bool> selected{false};
};

std::string pathOf(LPCITEMIDLIST item) {
  char path[MAX_PATH] = {};
  if (item == nullptr || !SHGetPathFromIDListA(item, path)) return {};
  return path;
}

// What Kelvane's picker does, select the start folder once the browser is
// up, and a note when the selection has reached it.
int CALLBACK selectStart(HWND browser, UINT message, LPARAM lParam, LPARAM data) {
  auto* start = reinterpret_cast<Start*>(data);
  if (message == BFFM_INITIALIZED) {
    SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start->path.c_str()));
  } else if (message == BFFM_SELCHANGED && pathOf(reinterpret_cast<LPCITEMIDLIST>(lParam)) == start->path) {
    start->selected = true;
  }
  return 0;
}

std::string browse(HWND owner, Start& start) {
  char name[MAX_PATH] = {};
  BROWSEINFOA description{};
  description.hwndOwner = owner;
  description.pszDisplayName = name;
  description.lpszTitle = title;
  description.ulFlags = BIF_RETURNONLYFSDIRS;
  description.lpfn = selectStart;
  description.lParam = reinterpret_cast<LPARAM>(&start);
  LPITEMIDLIST chosen = SHBrowseForFolderA(&description);
  if (chosen == nullptr) return "(cancelled)";
  std::string path = pathOf(chosen);
  IMalloc* allocator = nullptr;
  if (SHGetMalloc(&allocator) == S_OK && allocator != nullptr) {
    allocator->Free(chosen);
    allocator->Release();
  }
  return path;
}

// The folder as this build's shell spells a path: "\" on Windows, "/" on POSIX.
std::string spelled(const std::string& path) {
  char full[MAX_PATH] = {};
  DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  return length == 0 || length >= sizeof full ? path : std::string(full, length);
}

bool showsText(const std::vector<DialogDriver::Control>& controls, const std::string& text) {
  for (const DialogDriver::Control& control : controls) {
    if (control.visible && control.text == text) return true;
  }
  return false;
}

// Wine's browser now and then takes longer than the driver's usual ten
// seconds to reach its start folder (seen in a fresh prefix); a passing run
// takes well under a second, so the longer wait costs it nothing.
constexpr std::chrono::milliseconds browserTimeout{60000};

TEST(DialogDriver, DrivesTheShellFolderBrowser) {
  struct Case {
    const char* name;
    int button;
    bool confirms;
  };
  const Case cases[] = {{"OK takes the selected folder", IDOK, true}, {"Cancel takes none", IDCANCEL, false}};
  TempTree tree;
  tree.makeFolder("chosen");
  HWND owner =
      CreateWindowExA(0, "STATIC", "Browser owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool titleShown = false;
    Start start;
    start.path = spelled(tree.path("chosen"));
    DialogDriver driver([&](DialogDriver& d) {
      d.waitFor(WindowQuery().withClass(WindowQuery::dialogClass).ownedBy(owner));
      titleShown = showsText(d.controls(), title);
      // Wine's browser is up before the selection has reached the start
      // folder; OK any sooner takes the folder it showed first. Now and then
      // it drops the callback's request altogether (seen in fresh-clone runs,
      // twice in a row); after two seconds the script asks again, once a
      // second, as a user would click the folder.
      const HWND browser = d.window();
      auto asked = std::chrono::steady_clock::now();
      d.waitUntil("the start folder to be selected", [&] {
        if (start.selected.load()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now - asked >= std::chrono::seconds(2)) {
          asked = now;
          SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start.path.c_str()));
        }
        return false;
      });
      d.press(c.button);
      d.waitGone();
    }, browserTimeout);
    std::string chosen = browse(owner, start);
    driver.finish();
    EXPECT_TRUE(titleShown);
    EXPECT_EQ(chosen, c.confirms ? start.path : "(cancelled)");
  }
  DestroyWindow(owner);
}

}  // namespace
