#include "app/SourceDeletions.h"

#include "app/CheckedDelete.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Opens the copy so that it can be flushed, which needs write access even
// where the copy carries its source's read-only attribute: that is lifted for
// the open and put back at once, before the flush makes both durable.
HANDLE openForFlush(const std::string& target) {
  const DWORD attributes = GetFileAttributesA(target.c_str());
  const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (readOnly) SetFileAttributesA(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  HANDLE file = CreateFileA(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD error = GetLastError();
  if (readOnly) SetFileAttributesA(target.c_str(), attributes);
  SetLastError(error);
  return file;
}

bool reachesPlaced(HANDLE file, const SourceDeletions::Copied& copy) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(file, &info) != 0 &&
         FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow} == copy.placed;
}

}  // namespace

// The handle, when the name still reaches the copy as it was placed; else
// what the flush made of it is said in `flushed`.
HANDLE SourceDeletions::openCopy(const Copied& copy, Flushed& flushed) {
  if (!copy.placedKnown) {
    flushed.outcome = Flushed::replaced;
    return INVALID_HANDLE_VALUE;
  }
  HANDLE file = openForFlush(copy.target);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const bool gone = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    flushed = gone ? Flushed{Flushed::replaced, 0} : Flushed{Flushed::failed, error};
    return INVALID_HANDLE_VALUE;
  }
  if (!reachesPlaced(file, copy)) {
    CloseHandle(file);
    flushed.outcome = Flushed::replaced;
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// After the flush, the name must reach the flushed copy still: one put in its
// place meanwhile may hold other bytes, or none on disk yet.
bool SourceDeletions::stillPlaced(const Copied& copy) {
  FileStamp now;
  return readFileStamp(copy.target, now) && now.identity == copy.placed;
}

SourceDeletions::SourceDeletions(JobReport& jobReport) : report(jobReport), batchStart(GetTickCount()) {}

void SourceDeletions::planGroups(std::size_t count, const std::function<std::string(std::size_t)>& targetKeyOf) {
  std::unordered_map<std::size_t, std::size_t> counts;
  std::vector<std::size_t> hashes;
  hashes.reserve(count);
  for (std::size_t index = 0; index < count; ++index) {
    hashes.push_back(std::hash<std::string>()(targetKeyOf(index)));
    ++counts[hashes.back()];
  }
  // Names that only share a hash form a group too: that holds deletions back
  // a little longer than needed, never less.
  for (std::size_t index = 0; index < hashes.size(); ++index) {
    const std::size_t members = counts[hashes[index]];
    if (members < 2) continue;
    groupOf[index] = hashes[index];
    groups[hashes[index]].remaining = members;
  }
}

void SourceDeletions::copied(std::size_t index, Copied file) {
  auto grouped = groupOf.find(index);
  if (grouped == groupOf.end()) {
    Unit unit;
    unit.files.push_back(std::move(file));
    add(std::move(unit));
    return;
  }
  Group& group = groups[grouped->second];
  group.members.push_back(std::move(file));
  if (--group.remaining == 0) completeGroup(grouped->second, group);
}

void SourceDeletions::notCopied(std::size_t index) { countDone(index, false); }

void SourceDeletions::inPlace(std::size_t index) { countDone(index, true); }

void SourceDeletions::countDone(std::size_t index, bool copied) {
  auto grouped = groupOf.find(index);
  if (grouped == groupOf.end()) return;
  Group& group = groups[grouped->second];
  if (!copied) group.allCopied = false;
  if (--group.remaining == 0) completeGroup(grouped->second, group);
}

// The first member holds the plain name, so it goes last, and only if every
// other member went: while any of them stays, so does it.
void SourceDeletions::completeGroup(std::size_t key, Group& group) {
  if (group.allCopied) {
    Unit unit;
    unit.files = std::move(group.members);
    std::reverse(unit.files.begin(), unit.files.end());
    unit.chained = true;
    add(std::move(unit));
  } else {
    for (const Copied& member : group.members) keep(member, JobReport::KeptBecause::sameNameFileStayed, 0);
  }
  groups.erase(key);
}

void SourceDeletions::add(Unit unit) {
  for (const Copied& file : unit.files) {
    ++batchCount;
    batchSize += file.size;
  }
  batch.push_back(std::move(unit));
  if (batchCount >= batchFiles || batchSize >= batchBytes || GetTickCount() - batchStart >= batchMilliseconds) {
    flushBatch(false);
  }
}

void SourceDeletions::finish() {
  flushBatch(true);
  for (auto& [key, group] : groups) {
    for (const Copied& member : group.members) keep(member, JobReport::KeptBecause::sameNameFileStayed, 0);
  }
  groups.clear();
}

// The copies are flushed in slices, each opened before any of it is flushed,
// so that where one flush of the file system covers them all, the later ones
// find nothing left to write; the slices keep the open handles few.
std::vector<SourceDeletions::Flushed> SourceDeletions::flushCopies() const {
  std::vector<const Copied*> copies;
  for (const Unit& unit : batch) {
    for (const Copied& file : unit.files) copies.push_back(&file);
  }
  std::vector<Flushed> flushed(copies.size());
  std::vector<HANDLE> handles;
  for (std::size_t start = 0; start < copies.size(); start += flushSlice) {
    const std::size_t end = std::min(copies.size(), start + flushSlice);
    handles.clear();
    for (std::size_t i = start; i < end; ++i) handles.push_back(openCopy(*copies[i], flushed[i]));
    for (std::size_t i = start; i < end; ++i) {
      HANDLE file = handles[i - start];
      if (file == INVALID_HANDLE_VALUE) continue;
      if (FlushFileBuffers(file) == 0) {
        flushed[i] = Flushed{Flushed::failed, GetLastError()};
      } else {
        flushed[i].outcome = stillPlaced(*copies[i]) ? Flushed::durable : Flushed::replaced;
      }
      CloseHandle(file);
    }
  }
  return flushed;
}

void SourceDeletions::flushBatch(bool last) {
  const bool told = batchCount > 0 && onFlush;
  if (told) onFlush(true);
  const std::vector<Flushed> flushed = flushCopies();
  std::size_t at = 0;
  for (Unit& unit : batch) deleteUnit(unit, flushed, at);
  batch.clear();
  batchCount = 0;
  batchSize = 0;
  batchStart = GetTickCount();
  if (told && !last) onFlush(false);
}

void SourceDeletions::deleteUnit(Unit& unit, const std::vector<Flushed>& flushed, std::size_t& at) {
  bool allWent = true;
  for (std::size_t i = 0; i < unit.files.size(); ++i, ++at) {
    const Copied& file = unit.files[i];
    if (flushed[at].outcome != Flushed::durable) {
      allWent = false;
      if (flushed[at].outcome == Flushed::replaced) {
        // A source saved while it was copied leaves a copy with another time, which looks replaced too.
        keep(file, isUnchanged(file) ? JobReport::KeptBecause::copyReplaced : JobReport::KeptBecause::changedDuringJob,
             0);
      } else {
        keep(file, JobReport::KeptBecause::copyNotFlushed, flushed[at].error);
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
bool SourceDeletions::isUnchanged(const Copied& file) {
  FileStamp now;
  return file.stamped && readFileStamp(file.source, now) && now.unchangedSince(file.before);
}

bool SourceDeletions::deleteSource(const Copied& file) {
  DWORD error = 0;
  // Every source is relative to the current directory, the source folder,
  // whose final name is read once a job.
  if (startFolder.empty() && !finalFolderPath(".", startFolder)) startFolder.clear();
  switch (file.stamped ? deleteIfUnchanged(file.source, file.before, error, startFolder) : CheckedDelete::changed) {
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

void SourceDeletions::keep(const Copied& file, JobReport::KeptBecause why, DWORD error) {
  report.kept.push_back({file.shown, why, error});
}
