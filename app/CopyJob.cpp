#include "app/CopyJob.h"

#include "app/CopyApp.h"
#include "app/FolderChain.h"
#include "app/ProgressDialog.h"
#include "app/StringTools.h"
#include "resources/resource.h"

namespace {

std::string withBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace

DWORD WINAPI runCopyJob(LPVOID progressDialog) {
  CopyJob job(copyApp.settings, *static_cast<ProgressDialog*>(progressDialog));
  job.run();
  return 0;
}

CopyJob::Controls::Controls(const WindowHandle* window)
    : status(IDC_STATUS, window),
      fromLabel(IDC_FROM_LABEL, window),
      toLabel(IDC_TO_LABEL, window),
      sourcePath(IDC_SOURCE_PATH, window),
      targetPath(IDC_TARGET_PATH, window),
      bar(IDC_PROGRESS_BAR, window) {}

CopyJob::CopyJob(const JobSettings& settings, ProgressDialog& progressDialog)
    : dialog(progressDialog),
      sourcePrefix(withBackslash(settings.source)),
      destinationPrefix(withBackslash(settings.destination)),
      mask(settings.mask.empty() ? "*" : settings.mask),
      separator(settings.separator) {
  if (separator.find_first_of("\\/") != std::string::npos) {
    separator = replaceAll(separator, "/", "\\");
    createSubfolders = true;
  }
}

// 1. List everything first, so that files this job writes are never copied again.
// 2. Set up the display and create the destination, even for no files or a
//    pending cancel.
// 3. Copy file by file; a cancel request takes effect before the next file.
// 4. Fill the bar unless cancelled, and end the dialog: nothing touches the
//    dialog, the settings or the current directory after that.
void CopyJob::run() {
  lister.list(mask, true);
  for (const std::string& file : lister.files) targets.rememberSource(file);
  Controls controls(&dialog);
  std::size_t count = lister.files.size();
  showSetUp(controls, count);
  createFolderChain(destinationPrefix);
  for (std::size_t index = 0; index < count && !dialog.cancelRequested; ++index) {
    copyFile(controls, index, count);
  }
  if (!dialog.cancelRequested) setPosition(controls, count);
  dialog.end(0);
}

void CopyJob::showSetUp(Controls& controls, std::size_t count) {
  controls.status.setText("Copying:");
  controls.fromLabel.setText("From:");
  controls.toLabel.setText("To:");
  SendMessageA(controls.bar.handle, PBM_SETRANGE32, 0, static_cast<LPARAM>(count));
  setPosition(controls, 0);
}

// The bar stands at the file's zero-based index afterwards, whether the copy
// succeeded or not.
void CopyJob::copyFile(Controls& controls, std::size_t index, std::size_t count) {
  std::string relative = lister.fileAt(index);
  std::string target = destinationPrefix + replaceAll(relative, "\\", separator);
  dialog.setText(formatString("Kelvane (%d/%d)", static_cast<int>(index + 1), static_cast<int>(count)).c_str());
  controls.sourcePath.setText((sourcePrefix + relative).c_str());
  if (createSubfolders) createFolderChain(target);
  if (write(controls, relative, target) && copyApp.settings.deleteSources) deleteSource(relative);
  setPosition(controls, index);
}

// A target that existed before the job is overwritten; one this job wrote
// itself, or another source file of this job, keeps its file and the copy
// goes to a numbered name beside it. A source that is its own target (a
// destination that is the source folder again) is never copied, so deleting
// it can never lose the only copy.
bool CopyJob::write(Controls& controls, const std::string& relative, const std::string& target) {
  if (TargetNames::nameSameFile(relative, target)) {
    controls.targetPath.setText(target.c_str());
    return false;
  }
  if (targets.isTaken(target)) return writeNumbered(controls, relative, target);
  controls.targetPath.setText(target.c_str());
  if (CopyFileA(relative.c_str(), target.c_str(), FALSE) == 0) return false;
  targets.remember(target);
  return true;
}

// The job chose the name itself, so nothing under it may be replaced: an
// existing name is skipped, and the copy refuses one that appears meanwhile.
// Every skip needs an existing entry, so the search ends.
bool CopyJob::writeNumbered(Controls& controls, const std::string& relative, const std::string& target) {
  for (int number = 2;; ++number) {
    std::string candidate = TargetNames::numbered(target, number);
    if (TargetNames::exists(candidate)) continue;
    controls.targetPath.setText(candidate.c_str());
    if (CopyFileA(relative.c_str(), candidate.c_str(), TRUE) != 0) {
      targets.remember(candidate);
      return true;
    }
    if (!TargetNames::exists(candidate)) return false;
  }
}

// A read-only file refuses the first deletion.
void CopyJob::deleteSource(const std::string& relative) {
  if (DeleteFileA(relative.c_str()) != 0) return;
  SetFileAttributesA(relative.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(relative.c_str());
}

void CopyJob::setPosition(Controls& controls, std::size_t position) {
  SendMessageA(controls.bar.handle, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}
