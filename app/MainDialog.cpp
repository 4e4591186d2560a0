#include "app/MainDialog.h"

#include <cstdarg>
#include <cstdio>

#include "app/CopyApp.h"
#include "app/FolderPicker.h"
#include "app/TargetPathCheck.h"
#include "framework/EntryPoint.h"
#include "resources/resource.h"

namespace {

const char* const caption = "Kelvane";

const int editIds[4] = {IDC_SOURCE_EDIT, IDC_DESTINATION_EDIT, IDC_MASK_EDIT, IDC_SEPARATOR_EDIT};

// A file of that name is not a folder.
bool isExistingFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Item lists come from the shell's allocator and go back to it. Without an
// allocator the list is left, which costs only its memory.
void releaseItemList(LPITEMIDLIST list) {
  IMalloc* allocator = nullptr;
  SHGetMalloc(&allocator);
  if (allocator == nullptr) return;
  allocator->Free(list);
  allocator->Release();
}

}  // namespace

MainDialog::MainDialog(HWND ownerWindow) : Dialog(IDD_SETTINGS, ownerWindow) {}

// The items never subclassed their controls, so going leaves the controls alone.
MainDialog::~MainDialog() = default;

bool MainDialog::onInitDialog() {
  setText(caption);
  HICON icon = LoadIconA(instanceHandle, MAKEINTRESOURCEA(IDI_KELVANE));
  SendMessageA(handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  for (int i = 0; i < 4; ++i) edits[i].handle = GetDlgItem(handle, editIds[i]);
  deleteBox.handle = GetDlgItem(handle, IDC_DELETE_SOURCES);
  const JobSettings& job = copyApp.settings;
  edits[0].setText(job.source.c_str());
  edits[1].setText(job.destination.c_str());
  edits[2].setText(job.mask.c_str());
  edits[3].setText(job.separator.c_str());
  // The system then gives the focus to the first tab stop, OK.
  return true;
}

// The controls' own notifications arrive here too, and are ignored.
bool MainDialog::onCommand(HWND, UINT id, UINT) {
  switch (id) {
    case IDOK:
      acceptSettings();
      break;
    case IDCANCEL:
      onClose();
      break;
    case IDC_BROWSE_SOURCE:
      browseInto(edits[0], "Source folder:");
      break;
    case IDC_BROWSE_DESTINATION:
      browseInto(edits[1], "Destination folder:");
      break;
    default:
      break;
  }
  return true;
}

int MainDialog::infoBox(const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return MessageBoxA(handle, text, caption, MB_OK | MB_ICONINFORMATION);
}

// Every press overwrites all five settings, valid or not; the job only ever
// reads what the last accepted press stored.
void MainDialog::acceptSettings() {
  JobSettings& job = copyApp.settings;
  job.source = edits[0].getText();
  job.destination = edits[1].getText();
  job.mask = edits[2].getText();
  job.separator = edits[3].getText();
  job.deleteSources = SendMessageA(deleteBox.handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
  if (!checkSettings()) return;
  // The copy job creates a missing destination; the user only has to agree.
  if (isExistingFolder(job.destination) ||
      MessageBoxA(handle, "Destination folder doesn't exist!\nDo you want to create destination folder?", caption,
                  MB_YESNO | MB_ICONQUESTION) != IDNO) {
    end(IDOK);
  }
}

bool MainDialog::checkSettings() {
  const JobSettings& job = copyApp.settings;
  if (job.source.empty()) {
    infoBox("Missing source folder");
  } else if (job.destination.empty()) {
    infoBox("Missing destination folder");
  } else if (job.separator.find_first_of("*?:|\"<>") != std::string::npos) {
    // Such a separator would make target names that no Win32 file can have.
    infoBox("Invalid separator!\nPlease don't use *?:|\"<> chars.");
  } else if (separatorHasDotsOnlyPart(job.separator)) {
    // Windows trims a name's trailing dots and spaces: each such part would be the folder itself or its parent.
    infoBox("Invalid separator!\nA part made only of dots or spaces between slashes names no new folder and "
            "can lead out of the destination folder.");
  } else if (separatorEndsAFolderTrimmed(job.separator, buildPathRules)) {
    // Windows would drop the dot or space, and the folder made would have another name than the one asked for.
    infoBox("Invalid separator!\nA part that ends in a dot or a space before a slash makes a folder without "
            "that dot or space.");
  } else if (job.mask.find_first_of("\\/") != std::string::npos) {
    // The job searches every folder itself; a folder in the mask would be searched apart from the source's tree.
    infoBox("Invalid file mask!\nA mask is a file name pattern such as *.txt, without a folder.");
  } else if (!isExistingFolder(job.source)) {
    infoBox("Source folder doesn't exist!");
  } else if (isExistingFile(job.destination)) {
    // No folder can be created under that name, so asking would promise nothing.
    infoBox("Destination is a file, not a folder!");
  } else {
    return true;
  }
  return false;
}

std::string MainDialog::browseForFolder(std::string title, std::string initialPath) {
  browseStartPath = initialPath;
  LPITEMIDLIST root = nullptr;
  if (SHGetSpecialFolderLocation(handle, CSIDL_DRIVES, &root) != S_OK) return initialPath;
  // The browser writes the display name here first; the path replaces it.
  char path[520] = {};
  BROWSEINFOA description{};
  description.hwndOwner = handle;
  description.pidlRoot = root;
  description.pszDisplayName = path;
  description.lpszTitle = title.c_str();
  description.ulFlags = BIF_RETURNONLYFSDIRS;
  description.lpfn = selectInitialFolder;
  LPITEMIDLIST chosen = SHBrowseForFolderA(&description);
  if (root != nullptr) releaseItemList(root);
  if (chosen == nullptr) return initialPath;
  // A display name is no path: without a path the choice counts as none.
  const bool hasPath = SHGetPathFromIDListA(chosen, path) != FALSE;
  releaseItemList(chosen);
  return hasPath ? std::string(path) : initialPath;
}

void MainDialog::browseInto(DialogItem& edit, const char* title) {
  const std::string chosen = browseForFolder(title, edit.getText());
  if (!chosen.empty()) edit.setText(chosen.c_str());
}
