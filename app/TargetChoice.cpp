#include "app/TargetChoice.h"

#include "app/FileStamp.h"
#include "app/FolderChain.h"
#include "app/SameContents.h"
#include "app/TargetPathCheck.h"
#include "platform/win32.h"

namespace {

bool meansExists(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

}  // namespace

// A destination that is the source folder again, by whatever name, can make
// a file its own target: it already is where the job would put it, copying
// it would only duplicate it, and deleting it would lose it.
void TargetChoice::plan(ListedFile& file) {
  ListedFile::Flight& flight = *file.flight;
  const TargetRule& rule = targets.rule();
  flight.target = rule.targetOf(file.relative);
  flight.placedAs = flight.target;
  if (!staysInsideDestination(flight.target.substr(rule.folder().size()), buildPathRules)) {
    file.fate = ListedFile::Fate::outside;
    return;
  }
  flight.occupant = targets.occupantOf(flight.target);
  if (flight.occupant != Occupant::ours) return;
  if (TargetNames::sameFile(file.relative, flight.target)) {
    file.fate = ListedFile::Fate::inPlace;
    return;
  }
  flight.placedAs = nextNumbered(file);
}

TargetChoice::Step TargetChoice::next(ListedFile& file) {
  if (!file.flight->claimed) return Step::place;
  file.fate = ListedFile::Fate::placedNumbered;
  return Step::done;
}

// The plain target is the candidate for as long as what stands under it is
// not the job's own.
TargetChoice::Step TargetChoice::placed(ListedFile& file) {
  const bool plain = file.flight->occupant != Occupant::ours;
  file.fate = plain ? ListedFile::Fate::placed : ListedFile::Fate::placedNumbered;
  targets.remember(file);
  return Step::done;
}

TargetChoice::Step TargetChoice::notFilled(ListedFile& file) { return again(file, GetLastError()); }

// A file from before the job is replaced; one this job wrote itself, or one
// of the job's own sources under whatever name, keeps its file and the copy
// goes to a numbered name beside it. A name that held nothing when it was
// planned is placed without replacing, so that whatever came under it since
// (a second job, a sync client, a link to the source) is looked at before it
// could be written over. A numbered name the job chose itself, so nothing
// under it may be replaced: placing the copy refuses one that appears
// meanwhile, and the search goes on past it; every skip needs an existing
// entry or a listed file's name, so the search ends.
TargetChoice::Step TargetChoice::refused(ListedFile& file) {
  const DWORD error = GetLastError();
  ListedFile::Flight& flight = *file.flight;
  if (flight.occupant == Occupant::foreign) {
    if (isReadOnlyEarlierCopy(file, error)) return placed(file);
    return again(file, error);
  }
  if (!meansExists(error)) return again(file, error);
  if (flight.occupant == Occupant::none) {
    flight.occupant = occupantAfterAll(flight.target);
    // Whatever appeared there is replaced unless it is the job's own.
    if (flight.occupant != Occupant::ours) {
      flight.occupant = Occupant::foreign;
      return Step::place;
    }
  }
  flight.placedAs = nextNumbered(file);
  return Step::renamed;
}

// A folder the job has made once is taken to stay; should a copy find it
// gone, the chain is made again and the copy tried once more.
TargetChoice::Step TargetChoice::again(ListedFile& file, DWORD error) {
  ListedFile::Flight& flight = *file.flight;
  if (flight.triedAgain || !targets.rule().makesFolders() || error != ERROR_PATH_NOT_FOUND) {
    SetLastError(error);
    return Step::failed;
  }
  flight.triedAgain = true;
  createFolderChain(flight.target);
  return Step::remake;
}

// A name that is another listed file's plain target is left to that file,
// so that neither this run nor the next writes one over the other. A
// numbered name that already holds this file's bytes is the copy a run that
// did not finish made of it: taking it again leaves no duplicate behind.
std::string TargetChoice::nextNumbered(ListedFile& file) {
  ListedFile::Flight& flight = *file.flight;
  for (;; ++flight.number) {
    std::string name = TargetNames::numbered(flight.target, flight.number);
    if (targets.isPlainTarget(name)) continue;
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
bool TargetChoice::isEarlierCopy(const ListedFile& file, const std::string& name) {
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
// refusal stays the last error otherwise.
bool TargetChoice::isReadOnlyEarlierCopy(const ListedFile& file, DWORD refusal) {
  const std::string& target = file.flight->target;
  const DWORD attributes = GetFileAttributesA(target.c_str());
  const bool taken = refusal == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
                     (attributes & FILE_ATTRIBUTE_READONLY) != 0 && isEarlierCopy(file, target);
  SetLastError(refusal);
  return taken;
}

// A name the job judged free without a look at a destination that began
// empty exists after all: the destination is not as the job found it.
Occupant TargetChoice::occupantAfterAll(const std::string& name) {
  Occupant occupant = targets.occupantOf(name);
  if (occupant != Occupant::none) return occupant;
  targets.stopAssumingEmpty();
  return targets.occupantOf(name);
}
