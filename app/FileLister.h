// Lists the files a copy job copies: every file matching a mask in a starting
// folder and in every folder below it, as paths relative to the current
// directory, with backslashes between the parts.
//
// The walk stays inside the starting folder: a folder link (a symbolic link,
// a junction, a mount point: see FolderLink.h) is not descended into, since it
// may lead above the start, into a loop, or onto another volume; it is noted
// in `linksNotFollowed`. Other reparse folders, such as a sync client's
// placeholders, are walked. A link to a file is listed like a file. A folder
// that cannot be searched is noted in `skipped` with its error, and the walk
// goes on with the next entry.
//
// A mask selects files by their long names only (see LongNameMask.h): an
// entry that the platform found by its 8.3 short name alone is left out.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/ListedFile.h"
#include "platform/win32.h"

class FileLister {
 public:
  struct Skipped {
    std::string folder;
    DWORD error;
  };

  // Fills folders, files and skipped for the pattern (an optional folder part
  // ending in a backslash, then a mask); true when at least one file matched.
  bool list(std::string pattern, bool recursive);
  // The path of the listed file with the index.
  std::string fileAt(std::size_t index) const;

  // The two steps of list. collectFolders is false when the pattern's own
  // folder could not be searched; collectFiles when nothing matched in it.
  bool collectFolders(const std::string& pattern, bool recursive);
  bool collectFiles(const std::string& pattern);
  // Both steps at once for the mask "*", which admits every file.
  void collectAll(const std::string& folder);

  // Folders in depth-first pre-order; each is empty or ends with a backslash.
  std::vector<std::string> folders;
  // Matching files, grouped by folder in the order of folders.
  ListedFiles files;
  // Folders that could not be searched, in walk order.
  std::vector<Skipped> skipped;
  // Folder links met by a recursive walk, in walk order, without a final backslash.
  std::vector<std::string> linksNotFollowed;
  // Entries whose names no call can use (a search shows a character it cannot
  // spell as "?", and "*" is no name's): never opened nor walked into. A
  // folder's ends with a backslash.
  std::vector<std::string> leftOut;
  // Entries that are no file a copy can read (FILE_ATTRIBUTE_DEVICE: natively
  // a FIFO, a socket, a device): listed apart, so that nothing opens them.
  std::vector<std::string> notFiles;

 private:
  // A file the walk found: listed, or apart when it is no file a copy can read.
  void addFile(const WIN32_FIND_DATAA& entry, std::string path);
};
