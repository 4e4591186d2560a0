#include "app/CopyJob.h"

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

// Target names as a file system that ignores case compares them.
std::string foldedKey(std::string name) {
  for (char& c : name) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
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

CopyJob::CopyJob(const JobSettings& settings, ProgressDialog& progressDialog)
    : dialog(progressDialog),
      report(progressDialog.report),
      deleteSources(settings.deleteSources),
      sourcePrefix(withBackslash(settings.source)),
      destinationPrefix(withBackslash(settings.destination)),
      mask(settings.mask.empty() ? "*" : settings.mask),
      separator(settings.separator),
      deletions(progressDialog.report),
      temporaries(destinationPrefix) {
  if (separator.find_first_of("\\/") != std::string::npos) {
    separator = replaceAll(separator, "/", "\\");
    createSubfolders = true;
  }
}

// 1. List everything first, so that files this job writes are never copied again.
// 2. Set up the display and create the destination, even for no files or a
//    pending cancel.
// 3. Copy file by file; a cancel request takes effect before the next file.
// 4. Delete what is still pending, fill the bar unless cancelled, and end the
//    dialog: nothing touches the dialog, the settings, the report or the
//    current directory after that.
void CopyJob::run() {
  lister.list(mask, true);
  noteListing();
  Controls controls(&dialog);
  deletions.onFlush = [&controls](bool flushing) {
    controls.status.setText(flushing ? "Writing to disk:" : "Copying:");
  };
  std::size_t count = lister.files.size();
  showSetUp(controls, count);
  prepareFolderOf(destinationPrefix);
  if (isEmptyFolder(destinationPrefix)) targets.startFromEmptyDestination(destinationPrefix, count);
  std::size_t index = 0;
  Planned file;
  if (count > 0) file = plan(0);
  for (; index < count && !dialog.cancelRequested; ++index) {
    copyFile(controls, file, count);
    // The next file is planned before this one's bar moves, so that the
    // dialog gets the bar and the next caption back to back rather than
    // falling asleep between them: waking it costs more than the planning.
    // Planning only looks, so a cancel that comes meanwhile still finds
    // nothing of the next file done.
    if (index + 1 < count) file = plan(index + 1);
    // The bar stands at the file's zero-based index afterwards, whether the copy succeeded or not.
    setPosition(controls, index);
  }
  temporaries.close();
  deletions.finish();
  report.cancelled = index < count;
  if (!dialog.cancelRequested) setPosition(controls, count);
  dialog.end(0);
}

void CopyJob::noteListing() {
  report.mask = mask;
  report.sourceFolder = sourcePrefix;
  report.destinationFolder = destinationPrefix;
  report.deleteSources = deleteSources;
  report.listed = lister.files.size() + lister.notFiles.size();
  for (const FileLister::Skipped& folder : lister.skipped) {
    report.skippedFolders.push_back({sourcePrefix + folder.folder, folder.error});
  }
  for (const std::string& link : lister.linksNotFollowed) report.linksNotFollowed.push_back(sourcePrefix + link);
  for (const std::string& entry : lister.leftOut) report.leftOut.push_back(sourcePrefix + entry);
  for (const std::string& entry : lister.notFiles) {
    report.notCopied.push_back({sourcePrefix + entry, ERROR_SOURCE_NOT_A_FILE});
  }
  targets.rememberSources(lister.files);
  targets.nameTargetsBy([this](std::size_t index) { return targetOf(lister.files[index]); });
  if (!deleteSources) return;
  deletions.planGroups(lister.files.size(),
                       [this](std::size_t index) { return foldedKey(targetOf(lister.files[index])); });
}

void CopyJob::showSetUp(Controls& controls, std::size_t count) {
  controls.status.setText("Copying:");
  controls.fromLabel.setText("From:");
  controls.toLabel.setText("To:");
  SendMessageA(controls.bar.handle, PBM_SETRANGE32, 0, static_cast<LPARAM>(count));
  setPosition(controls, 0);
}

// What a file needs before its copy, worked out without changing anything:
// its names, the source's stamp, whether its target is taken and by what. The
// source is stamped before its copy starts, so that a change made while it is
// copied keeps it too. A destination that is the source folder again, by
// whatever name, can make a file its own target: it already is where the job
// would put it, copying it would only duplicate it, and deleting it would lose it.
CopyJob::Planned CopyJob::plan(std::size_t index) {
  Planned file;
  file.index = index;
  const std::string& relative = lister.files[index];
  file.target = targetOf(relative);
  file.copied = SourceDeletions::Copied{relative, sourcePrefix + relative, std::string(), FileStamp(), false, 0, {},
                                        false};
  if (deleteSources) file.copied.stamped = readFileStamp(relative, file.copied.before);
  file.candidate = file.target;
  file.outside = !staysInsideDestination(file.target.substr(destinationPrefix.size()), buildPathRules);
  if (file.outside) return file;
  file.occupant = targets.occupantOf(file.target);
  const bool taken = file.occupant == TargetNames::Occupant::ours;
  file.inPlace = taken && TargetNames::sameFile(relative, file.target);
  if (taken && !file.inPlace) file.candidate = nextNumbered(file);
  return file;
}

// The caption and both paths are shown in a row, once the target's folder
// is there: the dialog thread, still awake from the first of them, answers
// the others at once instead of going to sleep between them and being woken again.
void CopyJob::copyFile(Controls& controls, Planned& file, std::size_t count) {
  if (createSubfolders && !file.outside) prepareFolderOf(file.target);
  const std::string& shown = file.copied.shown;
  dialog.setText(formatString("Kelvane (%d/%d)", static_cast<int>(file.index + 1), static_cast<int>(count)).c_str());
  controls.sourcePath.setText(displayPath(shown).c_str());
  controls.targetPath.setText(displayPath(file.candidate).c_str());
  if (file.outside) {
    report.notCopied.push_back({shown, ERROR_TARGET_OUTSIDE_DESTINATION});
    if (deleteSources) deletions.notCopied(file.index);
  } else if (file.inPlace) {
    ++report.copied;
    if (deleteSources) report.kept.push_back({shown, JobReport::KeptBecause::ownTarget, 0});
    if (deleteSources) deletions.inPlace(file.index);
  } else if (file.claimed || write(controls, file)) {
    ++report.copied;
    if (file.candidate != file.target) report.renamed.push_back({shown, file.candidate});
    if (deleteSources) {
      notePlaced(file);
      deletions.copied(file.index, std::move(file.copied));
    }
  } else {
    report.notCopied.push_back({shown, whyNotCopied(shown, file.candidate, GetLastError())});
    if (deleteSources) deletions.notCopied(file.index);
  }
}

// The copy's identity, read the moment it is in place, is what its flush and
// its source's deletion hold on to; a name that already reaches another file
// (the same size and time are what a whole copy has), or the source itself
// (the destination swapped for a link to the source), was taken by other hands.
void CopyJob::notePlaced(Planned& file) {
  SourceDeletions::Copied& copied = file.copied;
  copied.target = file.candidate;
  copied.size = copied.before.size;
  FileStamp placed;
  copied.placedKnown = copied.stamped && readFileStamp(file.candidate, placed) &&
                       !(placed.identity == copied.before.identity) && placed.size == copied.before.size &&
                       placed.lastWrite.dwLowDateTime == copied.before.lastWrite.dwLowDateTime &&
                       placed.lastWrite.dwHighDateTime == copied.before.lastWrite.dwHighDateTime;
  copied.placed = placed.identity;
}

std::string CopyJob::targetOf(const std::string& relative) const {
  std::string target = destinationPrefix;
  target.reserve(destinationPrefix.size() + relative.size() * 2);
  for (char c : relative) {
    if (c == '\\')
      target += separator;
    else
      target += c;
  }
  return target;
}

// A folder the job has made once is taken to stay; should a copy find it
// gone, the chain is made again and the copy tried once more.
bool CopyJob::write(Controls& controls, Planned& file) {
  if (copyTo(controls, file)) return true;
  if (!createSubfolders || GetLastError() != ERROR_PATH_NOT_FOUND) return false;
  createFolderChain(file.target);
  return copyTo(controls, file);
}

// A file from before the job is overwritten; one this job wrote itself, or
// one of the job's own sources under whatever name, keeps its file and the
// copy goes to a numbered name beside it. A name that held nothing when it
// was planned is placed without replacing, so that whatever came under it
// since (a second job, a sync client, a link to the source) is looked at
// before it could be written over.
bool CopyJob::copyTo(Controls& controls, Planned& file) {
  FileProgress progress([&controls](const char* status) { controls.status.setText(status); });
  PlacedCopy copy(deleteSources, progress.routine(), &temporaries);
  if (!copy.fill(lister.files[file.index], file.candidate)) return false;
  if (file.occupant != TargetNames::Occupant::ours) {
    const bool replace = file.occupant == TargetNames::Occupant::foreign;
    if (copy.place(file.target, replace)) {
      targets.remember(file.index, file.target, true);
      return true;
    }
    if (replace || !meansExists(GetLastError())) return false;
    file.occupant = occupantAfterAll(file.target);
    if (file.occupant != TargetNames::Occupant::ours) {
      if (!copy.place(file.target, true)) return false;
      targets.remember(file.index, file.target, true);
      return true;
    }
    file.candidate = nextNumbered(file);
    controls.targetPath.setText(displayPath(file.candidate).c_str());
    if (file.claimed) return true;
  }
  return placeNumbered(controls, file, copy);
}

// The job chose the name itself, so nothing under it may be replaced: an
// existing name is skipped, and placing the copy refuses one that appears
// meanwhile. Every skip needs an existing entry or a listed file's name, so
// the search ends.
bool CopyJob::placeNumbered(Controls& controls, Planned& file, PlacedCopy& copy) {
  while (!copy.place(file.candidate, false)) {
    if (!meansExists(GetLastError())) return false;
    file.candidate = nextNumbered(file);
    controls.targetPath.setText(displayPath(file.candidate).c_str());
    if (file.claimed) return true;
  }
  targets.remember(file.index, file.candidate, false);
  return true;
}

// A name that is another listed file's plain target is left to that file,
// so that neither this run nor the next writes one over the other. A
// numbered name that already holds this file's bytes is the copy a run that
// did not finish made of it: taking it again leaves no duplicate behind.
std::string CopyJob::nextNumbered(Planned& file) {
  for (;; ++file.number) {
    std::string name = TargetNames::numbered(file.target, file.number);
    if (targets.isPlainTarget(name)) continue;
    if (!TargetNames::exists(name)) {
      ++file.number;
      return name;
    }
    if (isEarlierCopy(file, name)) {
      ++file.number;
      file.claimed = true;
      return name;
    }
  }
}

// Only a file from before the job qualifies, never one it wrote or one of its
// sources; then the same size and time of last write as the source (which a
// copy keeps), and the same bytes.
bool CopyJob::isEarlierCopy(const Planned& file, const std::string& name) {
  if (occupantAfterAll(name) != TargetNames::Occupant::foreign) return false;
  const std::string& relative = lister.files[file.index];
  FileStamp source = file.copied.before;
  if (!file.copied.stamped && !readFileStamp(relative, source)) return false;
  FileStamp there;
  const DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  if (!readFileStamp(name, there) || there.size != source.size ||
      there.lastWrite.dwLowDateTime != source.lastWrite.dwLowDateTime ||
      there.lastWrite.dwHighDateTime != source.lastWrite.dwHighDateTime) {
    return false;
  }
  return sameContents(relative, name);
}

// A name the job judged free without a look at a destination that began
// empty exists after all: the destination is not as the job found it.
TargetNames::Occupant CopyJob::occupantAfterAll(const std::string& name) {
  TargetNames::Occupant occupant = targets.occupantOf(name);
  if (occupant != TargetNames::Occupant::none) return occupant;
  targets.stopAssumingEmpty();
  return targets.occupantOf(name);
}

// Each folder of the tree is made, and cleared of earlier jobs' temporaries,
// once a job, not once a file.
void CopyJob::prepareFolderOf(const std::string& target) {
  std::string folder = folderOf(target);
  if (preparedFolders.count(folder) != 0) return;
  createFolderChain(target);
  PlacedCopy::removeStale(folder, [this](const std::string& path) { return targets.isSource(path); });
  preparedFolders.insert(std::move(folder));
}


void CopyJob::setPosition(Controls& controls, std::size_t position) {
  SendMessageA(controls.bar.handle, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}
