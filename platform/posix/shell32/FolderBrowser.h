// The folder browser of SHBrowseForFolderA, a modal dialog of our own dialog
// manager. It shows one folder at a time: a list with ".." first (the way up,
// absent at the browser's root) and the folder's sub-folders.
//
// The selection, which OK returns and BFFM_SELCHANGED reports, is the
// highlighted sub-folder, or the folder shown when none is highlighted (or
// ".." is), as the system's tree returns its selected item. Going into a
// folder, by double-click, by Enter on a highlighted entry, or by
// BFFM_SETSELECTIONA, shows it with nothing highlighted, so it becomes the
// selection; the first Down then highlights its first sub-folder. Enter with
// nothing highlighted is the dialog's default button, OK. The browser takes
// the screen's height (BrowserLayout), again when the screen changes size.
#pragma once

#include <string>
#include <vector>

#include "platform/posix/shell32/FolderPath.h"
#include "platform/win32.h"

namespace win32posix {

class FolderBrowser {
 public:
  FolderBrowser(const BROWSEINFOA& description, const FolderPath& top);

  // Runs the dialog; the chosen folder's new item list, or null.
  LPITEMIDLIST run();

 private:
  static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK listProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
  static FolderBrowser* of(HWND dialog);

  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
  void initialise(HWND window);
  void command(int id, int code);
  void confirm();
  void setSelection(bool isPath, LPARAM target);
  void stepDown();
  void goIntoHighlighted();
  void show(const FolderPath& folder);
  void selectionMayHaveChanged();
  void enableOk();
  void notify(UINT message, LPARAM lParam) const;

  int highlighted() const;
  bool hasWayUp() const;
  bool statusShown() const;
  FolderPath selected() const;
  HWND list() const;

  const BROWSEINFOA& info;
  const FolderPath root;
  FolderPath current;
  FolderPath lastSelected;
  std::vector<std::string> subFolders;
  HWND dialog = nullptr;
  LPITEMIDLIST chosen = nullptr;
};

}  // namespace win32posix
