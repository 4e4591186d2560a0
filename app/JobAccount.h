// The account of a job that has ended, read off what its lister found: the
// side lists as the walk met them, and each listed file's fate, its source's
// and its error as the job left them on its record. Nothing else records
// what became of a file, so the box and the report file cannot tell a story
// the list does not hold.
#pragma once

#include <string>
#include <vector>

#include "app/FileLister.h"
#include "app/JobReport.h"

// What the job knows at its end besides its list.
struct JobEnd {
  std::string mask;
  std::string sourceFolder;       // ends with a separator
  std::string destinationFolder;  // ends with a separator
  bool deleteSources = false;
  bool cancelled = false;
  bool finishedAnyway = false;
  std::vector<std::string> strayTemporaries;
};

// Paths are the source folder as the settings hold it, then the file's path
// below it; items come in the order of the list, entries that are no files
// first among those not copied.
JobReport accountOf(const FileLister& lister, JobEnd end);
