// What became of each file of one copy job, for the account the user gets
// when the job did not do everything that was asked. Paths are the ones the
// progress dialog showed: the source folder as the settings hold it, then the
// file's path below it; a target is the destination folder, then its name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/ListedFile.h"
#include "platform/win32.h"

struct JobReport {
  struct Problem {
    std::string path;
    DWORD error;
  };

  // Why a source stayed: one of the kept fates of a listed file's source.
  using KeptBecause = ListedFile::Source;

  struct Kept {
    std::string path;
    KeptBecause why;
    DWORD error;
  };

  struct Renamed {
    std::string path;
    std::string target;
  };

  std::string mask;
  std::string sourceFolder;       // ends with a separator
  std::string destinationFolder;  // ends with a separator
  bool deleteSources = false;
  bool cancelled = false;
  // Cancel was pressed, but only during the last file or the final flush:
  // every file had its turn all the same.
  bool finishedAnyway = false;
  std::size_t listed = 0;
  // Every file that arrived, under its own name or a numbered one.
  std::size_t copied = 0;
  std::size_t deleted = 0;
  std::vector<Renamed> renamed;
  std::vector<Problem> notCopied;
  std::vector<Kept> kept;
  std::vector<Problem> skippedFolders;
  // Folder links (symbolic links, junctions, mount points) the walk did not enter.
  std::vector<std::string> linksNotFollowed;
  // Entries whose names Win32 cannot spell (a "?" or "*" stands in them), so
  // that nothing could reach them; a folder's ends with a backslash.
  std::vector<std::string> leftOut;
  // Temporaries of the platform's copy in the folders the job wrote into,
  // which a stopped job left and nothing could prove a job's (the file
  // system keeps no marks), so they stay for the user to remove.
  std::vector<std::string> strayTemporaries;
};
