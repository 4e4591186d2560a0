#include "app/SourceDeletions.h"

#include "app/CheckedDelete.h"
#include "app/NotCopiedReason.h"
#include "app/TargetNames.h"

#include <algorithm>
#include <utility>

namespace {

// Opens the copy so that it can be flushed, which needs write access even
// where the copy carries its source's read-only attribute: where the open is
// refused for it, the attribute is lifted for a second open and put back at
// once, before the flush makes both durable. A copy that can be written costs
// one open.
HANDLE openWritable(const std::string& target) {
  return CreateFileA(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// `lifted` says whether the attribute went and came back, which moved the copy's change time.
HANDLE openForFlush(const std::string& target, bool& lifted) {
  lifted = false;
  HANDLE file = openWritable(target);
  if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) return file;
  const DWORD attributes = GetFileAttributesA(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  SetFileAttributesA(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  lifted = true;
  file = openWritable(target);
  const DWORD error = GetLastError();
  SetFileAttributesA(target.c_str(), attributes);
  SetLastError(error);
  return file;
}

// What a look at the copy through a handle found.
enum class Look { placed, other, failed };

// The handle's file is the copy as placed: the same identity, size and times.
// Where the flush had to lift the read-only attribute, the change time moved
// by the job's own hand, and the one read now is the copy's from then on.
Look looksPlaced(HANDLE file, FileStamp& placed, bool lifted, DWORD& error) {
  FileStamp now;
  if (!readHandleStamp(file, now)) {
    error = GetLastError();
    return Look::failed;
  }
  if (lifted) placed.changed = now.changed;
  return now.unchangedSince(placed) ? Look::placed : Look::other;
}

// The copy under its name right before its source goes, through a handle
// that is closed only after the source's deletion: a copy replaced or
// removed at any time up to the look keeps its source.
HANDLE openPlaced(ListedFile::Flight& copy, Look& look, DWORD& error) {
  HANDLE file = openForStamp(copy.placedAs);
  if (file == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    const bool gone = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    look = gone ? Look::other : Look::failed;
    if (gone) error = 0;
    return file;
  }
  look = looksPlaced(file, copy.placed, false, error);
  return file;
}

}  // namespace

// Names that only share a key form a group too: that holds deletions back a
// little longer than needed, never less.
SourceDeletions::SourceDeletions(const std::vector<std::uint64_t>& keys) : batchStart(GetTickCount()) {
  for (std::size_t start = 0, end = 0; start < keys.size(); start = end) {
    end = start + 1;
    while (end < keys.size() && keys[end] == keys[start]) ++end;
    if (end - start > 1) groups[keys[start]].remaining = end - start;
  }
}

void SourceDeletions::stampSource(ListedFile& file) {
  ListedFile::Flight& flight = *file.flight;
  flight.stamped = readFileStamp(file.relative, flight.before);
}

// A name that already reaches another file (the same size and time are what
// a whole copy has), or the source itself (the destination swapped for a
// link to the source), was taken by other hands.
void SourceDeletions::notePlaced(ListedFile::Flight& copy) {
  FileStamp placed;
  const bool read = copy.stamped && readFileStamp(copy.placedAs, placed);
  if (copy.stamped && !read) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) copy.placedError = error;
  }
  copy.placedKnown = read && !(placed.identity == copy.before.identity) && placed.size == copy.before.size &&
                     keepsWriteTimeOf(placed.lastWrite, copy.before.lastWrite);
  copy.placed = placed;
}

// A file that is its own target has nothing copied and, above all, nothing to
// delete; it counts as copied for its group.
bool SourceDeletions::flushDueAfter(ListedFile& file) {
  const bool inPlace = file.fate == ListedFile::Fate::inPlace;
  const bool copied = file.copied() && !inPlace;
  if (inPlace) file.source = ListedFile::Source::ownTarget;
  if (copied) notePlaced(*file.flight);
  const std::size_t before = batchCount;
  auto grouped = groups.find(TargetRule::foldedHash(file.flight->target));
  if (!copied) file.settle();
  if (grouped == groups.end()) {
    if (!copied) return false;
    Unit unit;
    unit.files.push_back(&file);
    add(std::move(unit));
  } else {
    Group& group = grouped->second;
    if (copied) {
      group.members.push_back(&file);
    } else if (!inPlace) {
      group.allCopied = false;
    }
    if (--group.remaining == 0) completeGroup(grouped->first, group);
  }
  return batchCount > before &&
         (batchCount >= batchFiles || batchSize >= batchBytes || GetTickCount() - batchStart >= batchMilliseconds);
}

// The first member holds the plain name, so it goes last, and only if every
// other member went: while any of them stays, so does it.
void SourceDeletions::completeGroup(std::uint64_t key, Group& group) {
  if (group.allCopied) {
    Unit unit;
    unit.files = std::move(group.members);
    std::reverse(unit.files.begin(), unit.files.end());
    unit.chained = true;
    add(std::move(unit));
  } else {
    for (ListedFile* member : group.members) keep(*member, ListedFile::Source::sameNameFileStayed, 0);
  }
  groups.erase(key);
}

void SourceDeletions::add(Unit unit) {
  for (const ListedFile* file : unit.files) {
    ++batchCount;
    batchSize += file->flight->before.size;
  }
  batch.push_back(std::move(unit));
}

void SourceDeletions::flush() {
  flushCopies();
  for (const Unit& unit : batch) deleteUnit(unit);
  batch.clear();
  batchCount = 0;
  batchSize = 0;
  batchStart = GetTickCount();
}

void SourceDeletions::finish() {
  flush();
  for (auto& [key, group] : groups) {
    for (ListedFile* member : group.members) keep(*member, ListedFile::Source::sameNameFileStayed, 0);
  }
  groups.clear();
}

// The handle, when the name still reaches the copy as it was placed; else
// what the flush made of it is said in the file's `source`.
HANDLE SourceDeletions::openCopy(ListedFile& listed) {
  ListedFile::Flight& copy = *listed.flight;
  if (!copy.placedKnown) {
    notFlushed(listed, copy.placedError == 0, copy.placedError);
    return INVALID_HANDLE_VALUE;
  }
  bool lifted = false;
  HANDLE file = openForFlush(copy.placedAs, lifted);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const bool gone = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    notFlushed(listed, gone, gone ? 0 : error);
    return INVALID_HANDLE_VALUE;
  }
  DWORD error = 0;
  const Look look = looksPlaced(file, copy.placed, lifted, error);
  if (look != Look::placed) {
    CloseHandle(file);
    notFlushed(listed, look == Look::other, error);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// Each copy's flush makes that file's data durable, and each source waits
// for its own copy's. The copies are taken in slices: a slice is opened, each
// open checked against the copy as placed, and then its flushes run back to
// back, so that the storage can take their writes together; the slices keep
// the open handles few. A process may open fewer files than a slice holds
// (natively `ulimit -n`): an open refused for that flushes and closes the
// slice so far and is tried again, so the flush never holds more than the
// process may open.
void SourceDeletions::flushCopies() {
  std::vector<std::pair<ListedFile*, HANDLE>> opened;
  std::size_t sliced = 0;
  for (Unit& unit : batch) {
    for (ListedFile* file : unit.files) {
      HANDLE handle = openCopy(*file);
      if (handle == INVALID_HANDLE_VALUE && file->error == ERROR_TOO_MANY_OPEN_FILES && !opened.empty()) {
        flushOpened(opened);
        sliced = 0;
        file->source = ListedFile::Source::waiting;
        file->error = 0;
        handle = openCopy(*file);
      }
      if (handle != INVALID_HANDLE_VALUE) opened.emplace_back(file, handle);
      if (++sliced < flushSlice) continue;
      flushOpened(opened);
      sliced = 0;
    }
  }
  flushOpened(opened);
}

void SourceDeletions::flushOpened(std::vector<std::pair<ListedFile*, HANDLE>>& opened) {
  for (auto& [file, handle] : opened) {
    if (FlushFileBuffers(handle) == 0) {
      notFlushed(*file, false, GetLastError());
    } else {
      file->source = ListedFile::Source::durable;
    }
    CloseHandle(handle);
  }
  opened.clear();
}

// Which of a unit's sources go, from what the flush made of their copies and
// what is under each copy's name right before its own source goes.
void SourceDeletions::deleteUnit(const Unit& unit) {
  bool allWent = true;
  for (std::size_t i = 0; i < unit.files.size(); ++i) {
    ListedFile& file = *unit.files[i];
    if (file.source != ListedFile::Source::durable) {
      allWent = false;
      keepUnflushed(file);
      continue;
    }
    const bool last = i + 1 == unit.files.size();
    if (unit.chained && last && !allWent) {
      keep(file, ListedFile::Source::sameNameFileStayed, 0);
      continue;
    }
    Look look = Look::failed;
    DWORD error = 0;
    HANDLE placed = openPlaced(*file.flight, look, error);
    if (look != Look::placed) {
      allWent = false;
      notFlushed(file, look == Look::other, error);
      keepUnflushed(file);
    } else if (!deleteSource(file)) {
      allWent = false;
    }
    if (placed != INVALID_HANDLE_VALUE) CloseHandle(placed);
  }
}

// A copy that is not, or could not be shown to be, the one placed and made
// durable: replaced or removed by other hands, or one whose flush failed.
void SourceDeletions::notFlushed(ListedFile& file, bool replaced, DWORD error) {
  if (replaced) {
    file.source = ListedFile::Source::copyReplaced;
    file.error = 0;
  } else {
    file.source = isJobResourceError(error) ? ListedFile::Source::jobResources : ListedFile::Source::copyNotFlushed;
    file.error = error;
  }
}

// A source saved while it was copied leaves a copy with another time, which
// looks replaced too: which of the two it was is told right before it would
// have gone.
void SourceDeletions::keepUnflushed(ListedFile& file) {
  if (file.source == ListedFile::Source::copyReplaced && !isUnchanged(file)) {
    file.source = ListedFile::Source::changedDuringJob;
  }
  keep(file, file.source, file.error);
}

// The deletion goes through one handle, checked against the stamp taken
// before the copy: the source must still be the file whose bytes were copied.
bool SourceDeletions::isUnchanged(const ListedFile& file) {
  FileStamp now;
  return file.flight->stamped && readFileStamp(file.relative, now) && now.unchangedSince(file.flight->before);
}

bool SourceDeletions::deleteSource(ListedFile& file) {
  DWORD error = 0;
  // Every source is relative to the current directory, the source folder,
  // whose final name is read once a job.
  if (startFolder.empty() && !finalFolderPath(".", startFolder)) startFolder.clear();
  const ListedFile::Flight& copy = *file.flight;
  switch (copy.stamped ? deleteIfUnchanged(file.relative, copy.before, error, startFolder) : CheckedDelete::changed) {
    case CheckedDelete::deleted:
      file.source = ListedFile::Source::deleted;
      file.settle();
      return true;
    case CheckedDelete::failed:
      keep(file, isJobResourceError(error) ? ListedFile::Source::jobResources : ListedFile::Source::deletionFailed,
           error);
      return false;
    case CheckedDelete::changed:
      break;
  }
  // Refused although its name still reaches the file that was copied: a link
  // the system shows as that file, whose deletion would delete the file.
  keep(file, isUnchanged(file) ? ListedFile::Source::linkToFile : ListedFile::Source::changedDuringJob, 0);
  return false;
}

void SourceDeletions::keep(ListedFile& file, ListedFile::Source why, DWORD error) {
  file.source = why;
  file.error = error;
  file.settle();
}
