#include "app/SourceDeletions.h"

#include "app/CheckedDelete.h"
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

HANDLE openForFlush(const std::string& target) {
  HANDLE file = openWritable(target);
  if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) return file;
  const DWORD attributes = GetFileAttributesA(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  SetFileAttributesA(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  file = openWritable(target);
  const DWORD error = GetLastError();
  SetFileAttributesA(target.c_str(), attributes);
  SetLastError(error);
  return file;
}

bool reachesPlaced(HANDLE file, const ListedFile::Flight& copy) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(file, &info) != 0 &&
         FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow} == copy.placed;
}

// After the flush, the name must reach the flushed copy still: one put in its
// place meanwhile may hold other bytes, or none on disk yet.
bool stillPlaced(const ListedFile::Flight& copy) {
  FileStamp now;
  return readFileStamp(copy.placedAs, now) && now.identity == copy.placed;
}

// The record a pending deletion holds: the file's path and fate, and its flight, which the listed file gives up.
ListedFile pendingOf(ListedFile& file) {
  ListedFile pending(file.relative);
  pending.fate = file.fate;
  pending.flight = std::move(file.flight);
  return pending;
}

}  // namespace

// Names that only share a key form a group too: that holds deletions back a
// little longer than needed, never less.
SourceDeletions::SourceDeletions(JobReport& jobReport, const std::vector<std::uint64_t>& keys)
    : report(jobReport), batchStart(GetTickCount()) {
  for (std::size_t start = 0, end = 0; start < keys.size(); start = end) {
    end = start + 1;
    while (end < keys.size() && keys[end] == keys[start]) ++end;
    if (end - start > 1) groups[keys[start]].remaining = end - start;
  }
}

void SourceDeletions::stampSource(ListedFile& file) {
  ListedFile::Flight& flight = *file.flight;
  flight.stamped = readFileStamp(file.relative, flight.before);
  flight.size = flight.before.size;
}

// A name that already reaches another file (the same size and time are what
// a whole copy has), or the source itself (the destination swapped for a
// link to the source), was taken by other hands.
void SourceDeletions::notePlaced(ListedFile::Flight& copy) {
  FileStamp placed;
  copy.placedKnown = copy.stamped && readFileStamp(copy.placedAs, placed) &&
                     !(placed.identity == copy.before.identity) && placed.size == copy.before.size &&
                     keepsWriteTimeOf(placed.lastWrite, copy.before.lastWrite);
  copy.placed = placed.identity;
}

// A file that is its own target has nothing copied and, above all, nothing to
// delete; it counts as copied for its group.
bool SourceDeletions::done(ListedFile& file) {
  const bool copied = file.fate == ListedFile::Fate::placed || file.fate == ListedFile::Fate::placedNumbered;
  if (file.fate == ListedFile::Fate::inPlace) {
    report.kept.push_back({report.sourceFolder + file.relative, JobReport::KeptBecause::ownTarget, 0});
  }
  if (copied) notePlaced(*file.flight);
  const std::size_t before = batchCount;
  auto grouped = groups.find(TargetRule::foldedHash(file.flight->target));
  if (grouped == groups.end()) {
    if (!copied) return false;
    Unit unit;
    unit.files.push_back(pendingOf(file));
    add(std::move(unit));
  } else {
    Group& group = grouped->second;
    if (copied) {
      group.members.push_back(pendingOf(file));
    } else if (file.fate != ListedFile::Fate::inPlace) {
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
    for (const ListedFile& member : group.members) keep(member, JobReport::KeptBecause::sameNameFileStayed, 0);
  }
  groups.erase(key);
}

void SourceDeletions::add(Unit unit) {
  for (const ListedFile& file : unit.files) {
    ++batchCount;
    batchSize += file.flight->size;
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
    for (const ListedFile& member : group.members) keep(member, JobReport::KeptBecause::sameNameFileStayed, 0);
  }
  groups.clear();
}

// The handle, when the name still reaches the copy as it was placed; else
// what the flush made of it is said in the flight.
HANDLE SourceDeletions::openCopy(ListedFile::Flight& copy) {
  if (!copy.placedKnown) {
    copy.flushed = ListedFile::Flushed::replaced;
    return INVALID_HANDLE_VALUE;
  }
  HANDLE file = openForFlush(copy.placedAs);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const bool gone = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    copy.flushed = gone ? ListedFile::Flushed::replaced : ListedFile::Flushed::failed;
    copy.flushError = gone ? 0 : error;
    return INVALID_HANDLE_VALUE;
  }
  if (!reachesPlaced(file, copy)) {
    CloseHandle(file);
    copy.flushed = ListedFile::Flushed::replaced;
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// Each copy's flush makes that file's data durable, and each source waits
// for its own copy's. The copies are taken in slices: a slice is opened, each
// open checked against the copy as placed, and then its flushes run back to
// back, so that the storage can take their writes together; the slices keep
// the open handles few.
void SourceDeletions::flushCopies() {
  std::vector<std::pair<ListedFile::Flight*, HANDLE>> opened;
  std::size_t sliced = 0;
  for (Unit& unit : batch) {
    for (ListedFile& file : unit.files) {
      HANDLE handle = openCopy(*file.flight);
      if (handle != INVALID_HANDLE_VALUE) opened.emplace_back(file.flight.get(), handle);
      if (++sliced < flushSlice) continue;
      flushOpened(opened);
      sliced = 0;
    }
  }
  flushOpened(opened);
}

void SourceDeletions::flushOpened(std::vector<std::pair<ListedFile::Flight*, HANDLE>>& opened) {
  for (auto& [copy, handle] : opened) {
    if (FlushFileBuffers(handle) == 0) {
      copy->flushed = ListedFile::Flushed::failed;
      copy->flushError = GetLastError();
    } else {
      copy->flushed = stillPlaced(*copy) ? ListedFile::Flushed::durable : ListedFile::Flushed::replaced;
    }
    CloseHandle(handle);
  }
  opened.clear();
}

// Which of a unit's sources go, from what the flush made of their copies.
void SourceDeletions::deleteUnit(const Unit& unit) {
  bool allWent = true;
  for (std::size_t i = 0; i < unit.files.size(); ++i) {
    const ListedFile& file = unit.files[i];
    const ListedFile::Flight& copy = *file.flight;
    if (copy.flushed != ListedFile::Flushed::durable) {
      allWent = false;
      if (copy.flushed == ListedFile::Flushed::replaced) {
        // A source saved while it was copied leaves a copy with another time, which looks replaced too.
        keep(file, isUnchanged(file) ? JobReport::KeptBecause::copyReplaced : JobReport::KeptBecause::changedDuringJob,
             0);
      } else {
        keep(file, JobReport::KeptBecause::copyNotFlushed, copy.flushError);
      }
      continue;
    }
    const bool last = i + 1 == unit.files.size();
    if (unit.chained && last && !allWent) {
      keep(file, JobReport::KeptBecause::sameNameFileStayed, 0);
      continue;
    }
    if (!deleteSource(file)) allWent = false;
  }
}

// The deletion goes through one handle, checked against the stamp taken
// before the copy: the source must still be the file whose bytes were copied.
bool SourceDeletions::isUnchanged(const ListedFile& file) {
  FileStamp now;
  return file.flight->stamped && readFileStamp(file.relative, now) && now.unchangedSince(file.flight->before);
}

bool SourceDeletions::deleteSource(const ListedFile& file) {
  DWORD error = 0;
  // Every source is relative to the current directory, the source folder,
  // whose final name is read once a job.
  if (startFolder.empty() && !finalFolderPath(".", startFolder)) startFolder.clear();
  const ListedFile::Flight& copy = *file.flight;
  switch (copy.stamped ? deleteIfUnchanged(file.relative, copy.before, error, startFolder) : CheckedDelete::changed) {
    case CheckedDelete::deleted:
      ++report.deleted;
      return true;
    case CheckedDelete::failed:
      keep(file, JobReport::KeptBecause::deletionFailed, error);
      return false;
    case CheckedDelete::changed:
      break;
  }
  // Refused although its name still reaches the file that was copied: a link
  // the system shows as that file, whose deletion would delete the file.
  keep(file, isUnchanged(file) ? JobReport::KeptBecause::linkToFile : JobReport::KeptBecause::changedDuringJob, 0);
  return false;
}

// Paths in the report are the source folder as the settings hold it, then the file's path below it.
void SourceDeletions::keep(const ListedFile& file, JobReport::KeptBecause why, DWORD error) {
  report.kept.push_back({report.sourceFolder + file.relative, why, error});
}
