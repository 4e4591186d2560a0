// One copy that never shows a partial file under its final name. Windows'
// CopyFileA writes the target in place, so there the bytes go to a temporary
// name in the target's folder, and only the complete copy is moved under the
// final name. The native CopyFileA already writes an unnamed file and links
// it into place whole (see platform/posix/kernel32/CopyFile.cpp), so there
// the copy goes straight to its name: a temporary would only name and rename
// every file once more. A temporary that a killed job left behind is removed
// by a later job that writes into the same folder.
#pragma once

#include <string>

#include "platform/win32.h"

class PlacedCopy {
 public:
  PlacedCopy() = default;
  PlacedCopy(const PlacedCopy&) = delete;
  PlacedCopy& operator=(const PlacedCopy&) = delete;
  // Removes the temporary unless it was placed.
  ~PlacedCopy();

  // Copies the source to a new temporary beside `target` (natively, only
  // notes the source). False with the last error of the copy.
  bool fill(const std::string& source, const std::string& target);
  // Puts the whole copy under the name: replacing a file there, or failing
  // with ERROR_ALREADY_EXISTS (or ERROR_FILE_EXISTS) when one exists and
  // `replace` is false, in which case another name may be tried.
  bool place(const std::string& target, bool replace);

  // Deletes the temporaries of earlier jobs in the folder (empty, or ending in
  // a separator). One that a running copy holds open cannot be deleted and stays.
  static void removeStale(const std::string& folder);

 private:
  std::string temporary;
  std::string source;
};
