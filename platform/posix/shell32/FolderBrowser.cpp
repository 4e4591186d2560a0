#include "platform/posix/shell32/FolderBrowser.h"

#include <cstring>

#include "platform/posix/shell32/BrowserLayout.h"
#include "platform/posix/shell32/BrowserTemplate.h"
#include "platform/posix/shell32/FolderListing.h"
#include "platform/posix/shell32/ItemList.h"
#include "platform/posix/shell32/ShellAllocator.h"

namespace win32posix {
namespace {

const char* const wayUp = "..";

bool isEnter(const MSG* message) {
  return message != nullptr && message->message == WM_KEYDOWN && message->wParam == VK_RETURN;
}

}  // namespace

FolderBrowser::FolderBrowser(const BROWSEINFOA& description, const FolderPath& top)
    : info(description), root(top), current(top), lastSelected(top) {}

LPITEMIDLIST FolderBrowser::run() {
  BrowserTemplate layout;
  INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), layout.get(), info.hwndOwner, procedure,
                                           reinterpret_cast<LPARAM>(this));
  if (result == IDOK) return chosen;
  ShellAllocator::instance().Free(chosen);
  return nullptr;
}

FolderBrowser* FolderBrowser::of(HWND dialog) {
  return reinterpret_cast<FolderBrowser*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

INT_PTR CALLBACK FolderBrowser::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    reinterpret_cast<FolderBrowser*>(lParam)->initialise(dialog);
    return TRUE;
  }
  FolderBrowser* browser = of(dialog);
  return browser == nullptr ? FALSE : browser->handle(message, wParam, lParam);
}

// The list keeps the arrows and characters, as every list box does, and
// claims Enter too while an entry is highlighted: Enter then goes into it
// rather than pressing OK. Down with nothing highlighted is the browser's
// own (stepDown).
LRESULT CALLBACK FolderBrowser::listProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(list, GWLP_USERDATA));
  const bool enterAsked = message == WM_GETDLGCODE && isEnter(reinterpret_cast<const MSG*>(lParam));
  const bool enterPressed = message == WM_KEYDOWN && wParam == VK_RETURN;
  const bool downPressed = message == WM_KEYDOWN && wParam == VK_DOWN;
  FolderBrowser* browser = enterAsked || enterPressed || downPressed ? of(GetParent(list)) : nullptr;
  if (browser == nullptr) return CallWindowProcA(original, list, message, wParam, lParam);
  if (downPressed) {
    if (browser->highlighted() >= 0) return CallWindowProcA(original, list, message, wParam, lParam);
    browser->stepDown();
    return 0;
  }
  if (browser->highlighted() < 0) return CallWindowProcA(original, list, message, wParam, lParam);
  if (enterAsked) return CallWindowProcA(original, list, message, wParam, lParam) | DLGC_WANTMESSAGE;
  browser->goIntoHighlighted();
  return 0;
}

INT_PTR FolderBrowser::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      command(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case BFFM_SETSELECTIONA:
      setSelection(wParam != 0, lParam);
      return TRUE;
    case BFFM_ENABLEOK:
      EnableWindow(GetDlgItem(dialog, IDOK), lParam != 0);
      return TRUE;
    case WM_DISPLAYCHANGE:
      BrowserLayout::fit(dialog, statusShown());
      return FALSE;
    case BFFM_SETSTATUSTEXTA:
      SetDlgItemTextA(dialog, BrowserTemplate::statusId, reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
    default:
      return FALSE;
  }
}

// The callback hears BFFM_INITIALIZED once the controls are filled, still
// inside WM_INITDIALOG, as the system's browser does it.
void FolderBrowser::initialise(HWND window) {
  dialog = window;
  HWND folders = list();
  SetWindowLongPtrA(folders, GWLP_USERDATA, GetWindowLongPtrA(folders, GWLP_WNDPROC));
  SetWindowLongPtrA(folders, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProcedure));
  SetDlgItemTextA(dialog, BrowserTemplate::titleId, info.lpszTitle == nullptr ? "" : info.lpszTitle);
  if (statusShown()) ShowWindow(GetDlgItem(dialog, BrowserTemplate::statusId), SW_SHOW);
  BrowserLayout::fit(dialog, statusShown());
  show(root);
  SetDlgItemTextA(dialog, BrowserTemplate::pathId, root.text().c_str());
  enableOk();
  notify(BFFM_INITIALIZED, 0);
}

void FolderBrowser::command(int id, int code) {
  if (id == IDOK && code == BN_CLICKED) {
    confirm();
  } else if (id == IDCANCEL && code == BN_CLICKED) {
    EndDialog(dialog, 0);
  } else if (id == BrowserTemplate::folderListId && code == LBN_SELCHANGE) {
    selectionMayHaveChanged();
  } else if (id == BrowserTemplate::folderListId && code == LBN_DBLCLK) {
    goIntoHighlighted();
  }
}

// A disabled OK confirms nothing, however the command arrived; nor does a
// folder that has gone away when only file-system folders may be returned.
void FolderBrowser::confirm() {
  if (!IsWindowEnabled(GetDlgItem(dialog, IDOK))) return;
  const FolderPath folder = selected();
  if ((info.ulFlags & BIF_RETURNONLYFSDIRS) != 0 && !folder.exists()) {
    show(current);
    selectionMayHaveChanged();
    enableOk();
    return;
  }
  chosen = ItemList::make(folder);
  if (chosen == nullptr) {
    EndDialog(dialog, 0);
    return;
  }
  if (info.pszDisplayName != nullptr) {
    const std::string name = folder.displayName();
    const std::size_t length = name.size() < MAX_PATH ? name.size() : MAX_PATH - 1;
    std::memcpy(info.pszDisplayName, name.data(), length);
    info.pszDisplayName[length] = '\0';
  }
  EndDialog(dialog, IDOK);
}

// A target outside the root, or one that is not an existing folder, leaves
// the browser where it is.
void FolderBrowser::setSelection(bool isPath, LPARAM target) {
  FolderPath folder;
  bool named = isPath ? FolderPath::fromWin32Path(reinterpret_cast<const char*>(target), folder)
                      : ItemList::read(reinterpret_cast<LPCITEMIDLIST>(target), folder);
  if (!named || !folder.isWithin(root) || !folder.exists()) return;
  show(folder);
  selectionMayHaveChanged();
}

// With nothing highlighted the selection is the folder shown, which stands
// between ".." and its sub-folders, so Down goes to its first sub-folder.
// Left to itself the list box would highlight its first entry, "..", and
// the selection would not move; with no sub-folder there is nothing below.
void FolderBrowser::stepDown() {
  if (subFolders.empty()) return;
  SendMessageA(list(), LB_SETCURSEL, hasWayUp() ? 1 : 0, 0);
  selectionMayHaveChanged();
}

void FolderBrowser::goIntoHighlighted() {
  const int index = highlighted();
  if (index < 0) return;
  if (hasWayUp() && index == 0) {
    show(current.parent());
  } else {
    const FolderPath folder = current.child(subFolders[static_cast<std::size_t>(index - (hasWayUp() ? 1 : 0))]);
    show(folder.exists() ? folder : current);
  }
  selectionMayHaveChanged();
}

// Fills the list anew, so that it shows what the folder holds now.
void FolderBrowser::show(const FolderPath& folder) {
  current = folder;
  subFolders = FolderListing::subFolders(folder);
  HWND folders = list();
  SendMessageA(folders, LB_RESETCONTENT, 0, 0);
  if (hasWayUp()) SendMessageA(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wayUp));
  for (const std::string& name : subFolders) {
    SendMessageA(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
}

// OK is re-enabled for each new selection, before the callback hears of it,
// so that the callback's BFFM_ENABLEOK has the last word.
void FolderBrowser::selectionMayHaveChanged() {
  const FolderPath now = selected();
  if (now == lastSelected) return;
  lastSelected = now;
  SetDlgItemTextA(dialog, BrowserTemplate::pathId, now.text().c_str());
  enableOk();
  LPITEMIDLIST reported = ItemList::make(now);
  if (reported == nullptr) return;
  notify(BFFM_SELCHANGED, reinterpret_cast<LPARAM>(reported));
  ShellAllocator::instance().Free(reported);
}

void FolderBrowser::enableOk() {
  bool allowed = (info.ulFlags & BIF_RETURNONLYFSDIRS) == 0 || lastSelected.exists();
  EnableWindow(GetDlgItem(dialog, IDOK), allowed);
}

void FolderBrowser::notify(UINT message, LPARAM lParam) const {
  if (info.lpfn != nullptr) info.lpfn(dialog, message, lParam, info.lParam);
}

int FolderBrowser::highlighted() const {
  LRESULT index = SendMessageA(list(), LB_GETCURSEL, 0, 0);
  return index < 0 ? -1 : static_cast<int>(index);
}

bool FolderBrowser::statusShown() const { return (info.ulFlags & BIF_STATUSTEXT) != 0; }

bool FolderBrowser::hasWayUp() const { return current.components().size() > root.components().size(); }

FolderPath FolderBrowser::selected() const {
  const int index = highlighted();
  const int first = hasWayUp() ? 1 : 0;
  if (index < first || static_cast<std::size_t>(index - first) >= subFolders.size()) return current;
  return current.child(subFolders[static_cast<std::size_t>(index - first)]);
}

HWND FolderBrowser::list() const { return GetDlgItem(dialog, BrowserTemplate::folderListId); }

}  // namespace win32posix
