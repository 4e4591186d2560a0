// One file the lister found, on its way through a copy job: from the list,
// through its plan, its copy and, in a move, its flush and its source's
// deletion, to what the report says of it.
//
// Every listed file carries its path and what became of it for the whole
// job, which keeps a list of a million files small. What a file needs while
// it is worked on (its target, its stamps, where its copy went) is its
// flight: made when the job plans it, and gone once the job, or in a move
// the deletion of its source, is done with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/FileStamp.h"

// What stands under a target name, as far as the job must care.
enum class Occupant : std::uint8_t {
  none,     // nothing, nothing that can be opened, or not looked at
  foreign,  // a file from before the job, which its copy replaces
  ours,     // a file this job wrote or one of its sources: never replaced
};

struct ListedFile {
  enum class Fate : std::uint8_t {
    waiting,         // not reached yet, or being copied
    placed,          // its copy is under its plain target name
    placedNumbered,  // its copy is under a numbered name, or an earlier run's copy there was taken
    inPlace,         // it already was its own target: nothing was copied
    outside,         // its target would lie outside the destination: never written
    notCopied,       // its copy failed
  };

  // What became of a move's source: only `waiting` and `durable` are on the
  // way; every other value is final, and all after `deleted` say why it was
  // kept. A plain copy's sources stay `waiting`.
  enum class Source : std::uint8_t {
    waiting,  // not reached yet, not a move, or its copy not yet on disk
    durable,  // its copy is on disk, and its name still reached the copy as it was placed
    deleted,
    // The file was not the one that was copied any more when it was to go.
    changedDuringJob,
    // Deleting it failed; `error` says why.
    deletionFailed,
    // Another file with the same target name was not copied or kept its
    // source, and a second run would then have written it over this copy.
    sameNameFileStayed,
    // Its copy could not be made durable before the deletion; `error` says why.
    copyNotFlushed,
    // Its copy was replaced or removed by other hands before its source went.
    copyReplaced,
    // A link that the system shows as the file it points to: deleting it would
    // delete that file (Wine shows POSIX symbolic links so).
    linkToFile,
    // It already was its own target (the destination is the source folder
    // again): deleting it would lose the file.
    ownTarget,
    // The job itself ran out of what it needed to check or flush its copy
    // (open files, memory); `error` says which.
    jobResources,
  };

  struct Flight {
    std::string target;    // the plain target name, as the naming rule makes it
    std::string placedAs;  // where the copy goes: the target, or a numbered name
    Occupant occupant = Occupant::none;  // under `target`, when last looked at
    int number = 2;                      // the next numbered name to try
    bool claimed = false;  // an earlier run's copy of it already is at `placedAs`
    bool triedAgain = false;  // its copy was tried once more after its folder vanished
    // A move's: the source just before its copy started, and the copy as it was placed.
    bool stamped = false;
    bool placedKnown = false;  // false: the name reached another file already then, or could not be looked at
    FileStamp before;
    FileStamp placed;
    DWORD placedError = 0;  // why the copy could not be looked at once placed; 0 when it could, or was gone
  };

  explicit ListedFile(std::string path) : relative(std::move(path)) {}

  // Relative to the current directory (the source folder), backslashes between the parts.
  std::string relative;
  Fate fate = Fate::waiting;
  Source source = Source::waiting;
  // Why its copy failed (`notCopied`), or why its source was kept, where the
  // system gave a reason; else 0.
  DWORD error = 0;
  std::unique_ptr<Flight> flight;

  bool copied() const { return fate == Fate::placed || fate == Fate::placedNumbered || fate == Fate::inPlace; }
  // Its turn is over: the flight goes, but for a copy under a numbered name,
  // whose name the account still tells.
  void settle() {
    if (fate != Fate::placedNumbered) flight.reset();
  }
};

// A listed file is its path, its flight's pointer and eight bytes of fates
// and error. In a 64-bit build those eight are the padding that the pointer's
// alignment leaves after the path anyway, so a list of a million files is no
// larger for them; a 32-bit one grows by four bytes a file.
static_assert(sizeof(ListedFile) == sizeof(std::string) + sizeof(void*) + 8, "a listed file holds no more than this");

using ListedFiles = std::vector<ListedFile>;
