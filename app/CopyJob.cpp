#include "app/CopyJob.h"

#include <algorithm>

#include "app/CopyApp.h"
#include "app/DisplayPath.h"
#include "app/FileProgress.h"
#include "app/FolderChain.h"
#include "app/NotCopiedReason.h"
#include "app/ProgressDialog.h"
#include "app/SameContents.h"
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

bool meansExists(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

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
      report(progressDialog.report),
      settings(std::move(jobSettings)),
      sourcePrefix(withBackslash(settings.source)),
      mask(settings.mask.empty() ? "*" : settings.mask),
      targets(TargetRule(withBackslash(settings.destination), settings.separator)),
      temporaries(targets.rule().folder()) {}

// 1. List everything first, so that files this job writes are never copied again.
// 2. Set up the display and create the destination, even for no files or a
//    pending cancel.
// 3. Copy file by file; a cancel request takes effect before the next file.
// 4. Delete what is still pending, fill the bar unless cancelled, and end the
//    dialog: nothing touches the dialog, the settings, the report or the
//    current directory after that.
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
  noteListing();
  Controls controls(&dialog);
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
    if (deletions && deletions->flushDueAfter(file)) {
      controls.status.setText("Writing to disk:");
      deletions->flush();
      controls.status.setText("Copying:");
    }
    file.flight.reset();
    if (index + 1 < count) plan(files[index + 1]);
    // The bar stands at the file's zero-based index afterwards, whether the copy succeeded or not.
    setPosition(controls, index);
  }
  temporaries.close();
  if (deletions) {
    if (deletions->holdsCopies()) controls.status.setText("Writing to disk:");
    deletions->finish();
  }
  noteUnprovenTemporaries();
  report.cancelled = index < count;
  if (!dialog.cancelRequested) setPosition(controls, count);
  dialog.showLatest();
  dialog.end(0);
}

void CopyJob::noteListing() {
  report.mask = mask;
  report.sourceFolder = sourcePrefix;
  report.destinationFolder = targets.rule().folder();
  report.deleteSources = settings.deleteSources;
  report.listed = lister.files.size() + lister.notFiles.size();
  for (const FileLister::Skipped& folder : lister.skipped) {
    report.skippedFolders.push_back({sourcePrefix + folder.folder, folder.error});
  }
  for (const std::string& link : lister.linksNotFollowed) report.linksNotFollowed.push_back(sourcePrefix + link);
  for (const std::string& entry : lister.leftOut) report.leftOut.push_back(sourcePrefix + entry);
  for (const std::string& entry : lister.notFiles) {
    report.notCopied.push_back({sourcePrefix + entry, ERROR_SOURCE_NOT_A_FILE});
  }
  if (settings.deleteSources) deletions.emplace(report, targets.plainTargetKeys(lister.files));
}

void CopyJob::showSetUp(Controls& controls, std::size_t count) {
  controls.status.setText("Copying:");
  controls.fromLabel.setText("From:");
  controls.toLabel.setText("To:");
  SendMessageA(controls.bar.handle, PBM_SETRANGE32, 0, static_cast<LPARAM>(count));
  setPosition(controls, 0);
}

// Its names, in a move the source's stamp, whether its target is taken and
// by what. The source is stamped before its copy starts, so that a change
// made while it is copied keeps it too. A destination that is the source
// folder again, by whatever name, can make a file its own target: it already
// is where the job would put it, copying it would only duplicate it, and
// deleting it would lose it.
void CopyJob::plan(ListedFile& file) {
  file.flight = std::make_unique<ListedFile::Flight>();
  ListedFile::Flight& flight = *file.flight;
  const TargetRule& rule = targets.rule();
  flight.target = rule.targetOf(file.relative);
  flight.placedAs = flight.target;
  if (deletions) SourceDeletions::stampSource(file);
  if (!staysInsideDestination(flight.target.substr(rule.folder().size()), buildPathRules)) {
    file.fate = ListedFile::Fate::outside;
    return;
  }
  flight.occupant = targets.occupantOf(flight.target, lister.files);
  if (flight.occupant != Occupant::ours) return;
  if (TargetNames::sameFile(file.relative, flight.target)) {
    file.fate = ListedFile::Fate::inPlace;
    return;
  }
  flight.placedAs = nextNumbered(file);
}

void CopyJob::copyFile(Controls& controls, ListedFile& file, std::size_t index, std::size_t count) {
  ListedFile::Flight& flight = *file.flight;
  if (targets.rule().makesFolders() && file.fate != ListedFile::Fate::outside) prepareFolderOf(flight.target);
  const std::string shown = sourcePrefix + file.relative;
  dialog.setText(formatString("Kelvane (%d/%d)", static_cast<int>(index + 1), static_cast<int>(count)).c_str());
  controls.sourcePath.setText(displayPath(shown).c_str());
  controls.targetPath.setText(displayPath(flight.placedAs).c_str());
  if (file.fate == ListedFile::Fate::outside) {
    report.notCopied.push_back({shown, ERROR_TARGET_OUTSIDE_DESTINATION});
    return;
  }
  if (file.fate != ListedFile::Fate::inPlace) {
    const std::function<void(const char*)> showStatus = [&controls](const char* status) {
      controls.status.setText(status);
    };
    std::optional<Attempt> attempt;
    Placing step = place(file, attempt, showStatus);
    for (; step == Placing::renamed; step = place(file, attempt, showStatus)) {
      controls.targetPath.setText(displayPath(flight.placedAs).c_str());
    }
    attempt.reset();
    if (step == Placing::failed) {
      file.fate = ListedFile::Fate::notCopied;
      report.notCopied.push_back({shown, whyNotCopied(shown, flight.placedAs, GetLastError())});
      return;
    }
  }
  ++report.copied;
  if (flight.placedAs != flight.target) report.renamed.push_back({shown, flight.placedAs});
}

// Puts the file's copy under the flight's `placedAs`: its plain target, or
// the numbered name it moves to, which place returns `renamed` for each time,
// to be shown before it is called again. A file from before the job is
// overwritten; one this job wrote itself, or one of the job's own sources
// under whatever name, keeps its file and the copy goes to a numbered name
// beside it. A name that held nothing when it was planned is placed without
// replacing, so that whatever came under it since (a second job, a sync
// client, a link to the source) is looked at before it could be written
// over. A numbered name the job chose itself, so nothing under it may be
// replaced: an existing one is skipped, and placing the copy refuses one
// that appears meanwhile; every skip needs an existing entry or a listed
// file's name, so the search ends.
CopyJob::Placing CopyJob::place(ListedFile& file, std::optional<Attempt>& attempt,
                                const std::function<void(const char*)>& showStatus) {
  ListedFile::Flight& flight = *file.flight;
  if (flight.claimed) {
    file.fate = ListedFile::Fate::placedNumbered;
    return Placing::placed;
  }
  if (!attempt) {
    attempt.emplace(settings.deleteSources, showStatus, temporaries);
    if (!attempt->copy.fill(file.relative, flight.placedAs)) return tryAgain(file, attempt, showStatus);
  }
  PlacedCopy& copy = attempt->copy;
  if (flight.occupant != Occupant::ours) {
    const bool replace = flight.occupant == Occupant::foreign;
    if (copy.place(flight.target, replace)) return placedUnder(file, ListedFile::Fate::placed);
    if (replace && isReadOnlyEarlierCopy(file)) return placedUnder(file, ListedFile::Fate::placed);
    if (replace || !meansExists(GetLastError())) return tryAgain(file, attempt, showStatus);
    flight.occupant = occupantAfterAll(flight.target);
    if (flight.occupant != Occupant::ours) {
      if (copy.place(flight.target, true)) return placedUnder(file, ListedFile::Fate::placed);
      return tryAgain(file, attempt, showStatus);
    }
  } else if (copy.place(flight.placedAs, false)) {
    return placedUnder(file, ListedFile::Fate::placedNumbered);
  } else if (!meansExists(GetLastError())) {
    return tryAgain(file, attempt, showStatus);
  }
  flight.placedAs = nextNumbered(file);
  return Placing::renamed;
}

CopyJob::Placing CopyJob::placedUnder(ListedFile& file, ListedFile::Fate fate) {
  file.fate = fate;
  targets.remember(file);
  return Placing::placed;
}

// A folder the job has made once is taken to stay; should a copy find it
// gone, the chain is made again and the copy tried once more.
CopyJob::Placing CopyJob::tryAgain(ListedFile& file, std::optional<Attempt>& attempt,
                                   const std::function<void(const char*)>& showStatus) {
  attempt.reset();
  ListedFile::Flight& flight = *file.flight;
  if (flight.triedAgain || !targets.rule().makesFolders() || GetLastError() != ERROR_PATH_NOT_FOUND) {
    return Placing::failed;
  }
  flight.triedAgain = true;
  createFolderChain(flight.target);
  return place(file, attempt, showStatus);
}

// A name that is another listed file's plain target is left to that file,
// so that neither this run nor the next writes one over the other. A
// numbered name that already holds this file's bytes is the copy a run that
// did not finish made of it: taking it again leaves no duplicate behind.
std::string CopyJob::nextNumbered(ListedFile& file) {
  ListedFile::Flight& flight = *file.flight;
  for (;; ++flight.number) {
    std::string name = TargetNames::numbered(flight.target, flight.number);
    if (targets.isPlainTarget(name, lister.files)) continue;
    if (!TargetNames::exists(name)) {
      ++flight.number;
      return name;
    }
    if (isEarlierCopy(file, name)) {
      ++flight.number;
      flight.claimed = true;
      return name;
    }
  }
}

// Only a file from before the job qualifies, never one it wrote or one of its
// sources; then the same size and time of last write as the source (which a
// copy keeps), and the same bytes.
bool CopyJob::isEarlierCopy(const ListedFile& file, const std::string& name) {
  if (occupantAfterAll(name) != Occupant::foreign) return false;
  FileStamp source = file.flight->before;
  if (!file.flight->stamped && !readFileStamp(file.relative, source)) return false;
  FileStamp there;
  const DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  if (!readFileStamp(name, there) || there.size != source.size ||
      !keepsWriteTimeOf(there.lastWrite, source.lastWrite)) {
    return false;
  }
  return sameContents(file.relative, name);
}

// A read-only file is never replaced; one that holds the source's size, time
// and bytes under its plain name is the copy a move that did not finish made
// of a read-only source (a copy keeps the read-only state), and is taken as
// this file's copy, so that running the move again lets the source go. The
// refusal stays the reason otherwise.
bool CopyJob::isReadOnlyEarlierCopy(const ListedFile& file) {
  const DWORD refusal = GetLastError();
  const std::string& target = file.flight->target;
  const DWORD attributes = GetFileAttributesA(target.c_str());
  const bool taken = refusal == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
                     (attributes & FILE_ATTRIBUTE_READONLY) != 0 && isEarlierCopy(file, target);
  SetLastError(refusal);
  return taken;
}

// A name the job judged free without a look at a destination that began
// empty exists after all: the destination is not as the job found it.
Occupant CopyJob::occupantAfterAll(const std::string& name) {
  Occupant occupant = targets.occupantOf(name, lister.files);
  if (occupant != Occupant::none) return occupant;
  targets.stopAssumingEmpty();
  return targets.occupantOf(name, lister.files);
}

// Where the destination's file system keeps no marks, the platform's copy
// leaves the temporaries that stopped jobs left in the folders written to,
// since nothing proves them a job's; the user is told of each instead.
void CopyJob::noteUnprovenTemporaries() {
  if (preparedFolders.empty() || StaleTemporaries::provesTemporaries(targets.rule().folder())) return;
  std::vector<std::string>& stray = report.strayTemporaries;
  for (const std::string& folder : preparedFolders) StaleTemporaries::addUnproven(folder, stray);
  std::sort(stray.begin(), stray.end());
}

// Each folder of the tree is made, and cleared of earlier jobs' temporaries,
// once a job, not once a file.
void CopyJob::prepareFolderOf(const std::string& target) {
  std::string folder = folderOf(target);
  if (preparedFolders.count(folder) != 0) return;
  createFolderChain(target);
  StaleTemporaries::remove(folder, [this](const std::string& path) { return targets.isSource(path, lister.files); });
  preparedFolders.insert(std::move(folder));
}

void CopyJob::setPosition(Controls& controls, std::size_t position) {
  SendMessageA(controls.bar.handle, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}
