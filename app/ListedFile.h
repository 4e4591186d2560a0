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

  // What a move's flush made of the copy.
  enum class Flushed : std::uint8_t {
    pending,   // not flushed yet
    durable,   // on disk, and its name still reaches the copy as it was placed
    failed,    // the flush or the open for it failed: `flushError` says why
    replaced,  // other hands replaced or removed the copy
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
    ULONGLONG size = 0;  // what its copy adds to the batch it is flushed in: the source's, as stamped
    FileStamp placed;
    DWORD placedError = 0;  // why the copy could not be looked at once placed; 0 when it could, or was gone
    Flushed flushed = Flushed::pending;
    DWORD flushError = 0;
  };

  explicit ListedFile(std::string path) : relative(std::move(path)) {}

  // Relative to the current directory (the source folder), backslashes between the parts.
  std::string relative;
  Fate fate = Fate::waiting;
  std::unique_ptr<Flight> flight;
};

using ListedFiles = std::vector<ListedFile>;
