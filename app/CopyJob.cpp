#include "app/CopyJob.h"

#include <algorithm>

#include "app/CopyApp.h"
#include "app/DisplayPath.h"
#include "app/FileProgress.h"
#include "app/FolderChain.h"
#include "app/JobAccount.h"
#include "app/NotCopiedReason.h"
#include "app/ProgressDialog.h"
#include "app/ProgressText.h"
#include "app/StringTools.h"
#include "app/TargetPathCheck.h"
#include "resources/resource.h"

namespace {

std::string withBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

// Whether the folder (with its trailing backslash) has nothing in it; false
// when it cannot be searched, which keeps every look-up.
bool isEmptyFolder(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool empty = true;
  do {
    const std::string name = entry.cFileName;
    if (name != "." && name != "..") empty = false;
  } while (empty && FindNextFileA(search, &entry));
  FindClose(search);
  return empty;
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

CopyJob::CopyJob(JobSettings jobSettings, ProgressDialog& progressDialog)
    : dialog(progressDialog),
      settings(std::move(jobSettings)),
      sourcePrefix(withBackslash(settings.source)),
      mask(settings.mask.empty() ? "*" : settings.mask),
      targets(TargetRule(withBackslash(settings.destination), settings.separator)),
      temporaries(targets.rule().folder()) {}

// 1. List everything first, so that files this job writes are never copied again.
// 2. Set up the display and create the destination, even for no files or a
//    pending cancel.
// 3. Copy file by file; a cancel request takes effect before the next file.
//    Each file's record carries what became of it, and of its source.
// 4. Delete what is still pending, give the dialog the account read off the
//    list, fill the bar unless cancelled, and end the dialog: nothing touches
//    the dialog, the settings or the current directory after that.
//
// A file's turn sends the dialog four texts back to back: the bar for the
// file before it, then its caption, its source and its target. The dialog
// thread, woken by the first, answers the others at once instead of going
// to sleep between them and being woken again, which costs more than the
// work around them. So the next file is planned before this one's bar moves
// (planning only looks, so a cancel that comes meanwhile still finds nothing
// of the next file done), and only the making of a new target folder, which
// waits for that cancel, comes between the bar and the caption.
void CopyJob::run() {
  lister.list(mask, true);
  ListedFiles& files = lister.files;
  targets.bind(files);
  noteListing();
  Controls controls(&dialog);
  progress.emplace([&controls](const char* status) { controls.status.setText(status); }, dialog.cancelRequested);
  const std::size_t count = files.size();
  showSetUp(controls, count);
  const std::string& destination = targets.rule().folder();
  prepareFolderOf(destination);
  targets.expectNames(count);
  if (isEmptyFolder(destination)) targets.startFromEmptyDestination(count);
  std::size_t index = 0;
  if (count > 0) plan(files[0]);
  for (; index < count && !dialog.cancelRequested; ++index) {
    ListedFile& file = files[index];
    copyFile(controls, file, index, count);
    // A move's batch that fills up is flushed at once, before the next file.
    if (!deletions) {
      file.settle();
    } else if (deletions->flushDueAfter(file)) {
      flushShown(controls, false);
    }
    if (index + 1 < count) plan(files[index + 1]);
    // The bar stands at the file's zero-based index afterwards, whether the copy succeeded or not.
    setPosition(controls, index);
  }
  progress->stop();
  temporaries.close();
  if (deletions) flushShown(controls, true);
  const bool cancelled = index < count;
  // A Cancel that came once every file had had its turn stopped nothing.
  const bool finishedAnyway = !cancelled && count > 0 && dialog.cancelRequested;
  dialog.report = accountOf(lister, {mask, sourcePrefix, targets.rule().folder(), settings.deleteSources, cancelled,
                                     finishedAnyway, unprovenTemporaries()});
  if (!cancelled) setPosition(controls, count);
  dialog.showLatest();
  dialog.end(0);
}

// The list is fixed from here on: the deletions hold its files by address.
void CopyJob::noteListing() {
  if (settings.deleteSources) deletions.emplace(targets.plainTargetKeys());
}

void CopyJob::showSetUp(Controls& controls, std::size_t count) {
  controls.status.setText("Copying:");
  controls.fromLabel.setText("From:");
  controls.toLabel.setText("To:");
  SendMessageA(controls.bar.handle, PBM_SETRANGE32, 0, static_cast<LPARAM>(count));
  setPosition(controls, 0);
}

// In a move, the source is stamped before its copy starts, so that a change
// made while it is copied keeps it too.
void CopyJob::plan(ListedFile& file) {
  file.flight = std::make_unique<ListedFile::Flight>();
  if (deletions) SourceDeletions::stampSource(file);
  naming.plan(file);
}

void CopyJob::copyFile(Controls& controls, ListedFile& file, std::size_t index, std::size_t count) {
  ListedFile::Flight& flight = *file.flight;
  if (targets.rule().makesFolders() && file.fate != ListedFile::Fate::outside) prepareFolderOf(flight.target);
  const std::string shown = sourcePrefix + file.relative;
  dialog.setText(formatString("Kelvane (%d/%d)", static_cast<int>(index + 1), static_cast<int>(count)).c_str());
  controls.sourcePath.setText(displayPath(shown).c_str());
  controls.targetPath.setText(displayPath(flight.placedAs).c_str());
  if (file.fate == ListedFile::Fate::outside) return;
  if (file.fate != ListedFile::Fate::inPlace && !placeCopy(controls, file)) {
    file.fate = ListedFile::Fate::notCopied;
    file.error = whyNotCopied(shown, flight.placedAs, GetLastError());
  }
}

// Goes through the names the choice gives until one takes the copy; false
// with the last error when none does.
bool CopyJob::placeCopy(Controls& controls, ListedFile& file) {
  using Step = TargetChoice::Step;
  std::optional<Attempt> attempt;
  Step step = naming.next(file);
  while (step != Step::done && step != Step::failed) {
    if (step == Step::renamed) {
      controls.targetPath.setText(displayPath(file.flight->placedAs).c_str());
      step = naming.next(file);
      continue;
    }
    if (step == Step::remake) attempt.reset();
    step = placeOnce(file, attempt);
  }
  return step == Step::done;
}

TargetChoice::Step CopyJob::placeOnce(ListedFile& file, std::optional<Attempt>& attempt) {
  const std::string& name = file.flight->placedAs;
  if (!attempt) {
    attempt.emplace(settings.deleteSources, *progress, file.relative, temporaries);
    if (!attempt->copy.fill(file.relative, name)) {
      attempt.reset();
      return naming.notFilled(file);
    }
  }
  if (attempt->copy.place(name, TargetChoice::replaces(file))) return naming.placed(file);
  return naming.refused(file);
}

// Where the destination's file system keeps no marks, the platform's copy
// leaves the temporaries that stopped jobs left in the folders written to,
// since nothing proves them a job's; the user is told of each instead.
std::vector<std::string> CopyJob::unprovenTemporaries() {
  std::vector<std::string> stray;
  if (preparedFolders.empty() || StaleTemporaries::provesTemporaries(targets.rule().folder())) return stray;
  for (const std::string& folder : preparedFolders) StaleTemporaries::addUnproven(folder, stray);
  std::sort(stray.begin(), stray.end());
  return stray;
}

// Each folder of the tree is made, and cleared of earlier jobs' temporaries,
// once a job, not once a file.
void CopyJob::prepareFolderOf(const std::string& target) {
  std::string folder = folderOf(target);
  if (preparedFolders.count(folder) != 0) return;
  createFolderChain(target);
  StaleTemporaries::remove(folder, [this](const std::string& path) { return targets.isSource(path); });
  preparedFolders.insert(std::move(folder));
}

void CopyJob::flushShown(Controls& controls, bool atTheEnd) {
  const std::size_t copies = deletions->copiesHeld();
  if (copies > 0) {
    controls.status.setText(
        formatString("Writing to disk: %lu %s", static_cast<unsigned long>(copies), copies == 1 ? "copy" : "copies").c_str());
    controls.sourcePath.setText("");
    controls.targetPath.setText("");
  }
  if (atTheEnd) {
    deletions->finish();
    return;
  }
  deletions->flush();
  // The next file's turn shows its own paths again.
  if (copies > 0) controls.status.setText(dialog.cancelRequested ? stoppingAfterThisFile : "Copying:");
}

void CopyJob::setPosition(Controls& controls, std::size_t position) {
  SendMessageA(controls.bar.handle, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}
