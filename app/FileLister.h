// Lists the files a copy job copies: every file matching a mask in a starting
// folder and in every folder below it, as paths relative to the current
// directory, with backslashes between the parts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class FileLister {
 public:
  // Fills folders and files for the pattern (an optional folder part ending in
  // a backslash, then a mask); true when at least one file matched.
  bool list(std::string pattern, bool recursive);
  std::string fileAt(std::size_t index) const;

  // The two steps of list.
  bool collectFolders(const std::string& pattern, bool recursive);
  bool collectFiles(const std::string& pattern);

  // Folders in depth-first pre-order; each is empty or ends with a backslash.
  std::vector<std::string> folders;
  // Matching files, grouped by folder in the order of folders.
  std::vector<std::string> files;
};
