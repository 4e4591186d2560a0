// One copy that never shows a partial file under its final name. Where the
// platform's own copy places only whole files, it is made straight under the
// name. Elsewhere the bytes go to a temporary name in the target's folder, and
// only the complete copy is moved under the final name; a temporary that a
// killed job left behind is removed by a later job that writes into the same
// folder.
//
// A temporary is named "~kelvane-<process id>-<number>.tmp", both in
// lowercase hex without leading zeros. A later job removes only a file of
// exactly such a name whose process no longer runs, and which is none of
// the job's own sources: a user's file that looks alike, and a job that is
// still writing into the folder, keep theirs.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/win32.h"

class PlacedCopy {
 public:
  // Told during a copy of the bytes how many of them are copied, and of how
  // many: from the copy's start (0 of them) to its end (all of them).
  using Progress = std::function<void(ULONGLONG copied, ULONGLONG total)>;

  // With `writeThrough`, placing a temporary returns only once the new name
  // is on disk (a move deletes sources, and a name that a power cut could
  // take back would leave neither copy nor source). `progress` hears of every
  // copy of the bytes, wherever the platform makes it; without it the copy
  // is the platform's plain one.
  explicit PlacedCopy(bool writeThrough = false, Progress progress = {})
      : durable(writeThrough), told(std::move(progress)) {}
  PlacedCopy(const PlacedCopy&) = delete;
  PlacedCopy& operator=(const PlacedCopy&) = delete;
  // Removes the temporary unless it was placed.
  ~PlacedCopy();

  // Copies the source to a new temporary beside `target` (or, where the
  // platform's copy is whole by itself, only notes the source). False with
  // the last error of the copy.
  bool fill(const std::string& source, const std::string& target);
  // Moves the filled temporary under the name: replacing a file there, or
  // failing with ERROR_ALREADY_EXISTS (or ERROR_FILE_EXISTS) when one exists
  // and `replace` is false, in which case the temporary stays for another name.
  // A read-only file is never replaced: ERROR_ACCESS_DENIED, as CopyFileA.
  bool place(const std::string& target, bool replace);

  // Deletes the temporaries that ended processes left in the folder (empty,
  // or ending in a separator). `isListedSource` is asked about each one
  // before it goes (by its path, the folder followed by its name) and keeps
  // it when true; a folder without such leftovers never asks it.
  static void removeStale(const std::string& folder,
                          const std::function<bool(const std::string& path)>& isListedSource);

 private:
  bool copy(const std::string& target, bool failIfExists) const;

  // Whether CopyFileA by itself never shows a partial file under the target's
  // name, whatever stops the process. The native build's CopyFileA writes the
  // copy apart (an unnamed file, or a temporary name where the file system
  // has none) and puts it under the name only once it is complete; Windows'
  // writes the target in place, so a kill mid-copy leaves the part written
  // so far under the final name.
#ifdef _WIN32
  static constexpr bool copyFileIsWhole = false;
#else
  static constexpr bool copyFileIsWhole = true;
#endif

  bool durable;
  Progress told;
  std::string source;
  std::string temporary;
};
