// Under which name one file's copy goes, and whether it may replace what is
// there. The candidates come in a short sequence: the file's plain target,
// then numbered names beside it ("stem (2).ext", ...), where one may already
// hold an earlier run's copy of the file. Each name the copy is refused
// under says what stands there (nothing after all, a file from before the
// job, one of the job's own, a file that appeared meanwhile, an earlier
// copy), and the next candidate follows from that.
//
// The candidate is the flight's `placedAs`; the choice keeps its place in the
// sequence in the flight too, so one choice serves the whole job.
#pragma once

#include "app/ListedFile.h"
#include "app/TargetNames.h"

class TargetChoice {
 public:
  // What the caller does next with the file's copy.
  enum class Step {
    place,    // place it under `placedAs`, making its bytes first where there are none
    remake,   // its folder was made again: make the bytes anew, then place them
    renamed,  // `placedAs` is a new name: show it, then ask `next`
    done,     // its copy is there, as the file's fate says
    failed,   // no name takes it: the last error says why
  };

  explicit TargetChoice(TargetNames& names) : targets(names) {}

  // The file's first candidate, worked out without changing anything (the
  // flight is made; a move's source is stamped already). Its fate becomes
  // `outside` or `inPlace` where nothing is to be placed.
  void plan(ListedFile& file);
  // Where the file stands now: `done` when an earlier run's copy was taken
  // as its copy, else `place`.
  Step next(ListedFile& file);
  // Whether placing the copy under `placedAs` may replace a file there.
  static bool replaces(const ListedFile& file) { return file.flight->occupant == Occupant::foreign; }
  // The copy is under `placedAs`.
  Step placed(ListedFile& file);
  // Making the copy's bytes failed, with the last error.
  Step notFilled(ListedFile& file);
  // Placing the copy under `placedAs` failed, with the last error.
  Step refused(ListedFile& file);

 private:
  // A failure that a folder made again may mend.
  Step again(ListedFile& file, DWORD error);
  // The next numbered name for the file: a free one, or one that an earlier
  // run of the job left holding this very file's copy (then `claimed`).
  std::string nextNumbered(ListedFile& file);
  bool isEarlierCopy(const ListedFile& file, const std::string& name);
  bool isReadOnlyEarlierCopy(const ListedFile& file, DWORD refusal);
  Occupant occupantAfterAll(const std::string& name);

  TargetNames& targets;
};
