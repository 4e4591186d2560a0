// Which targets of one copy job may not be written over, and the numbered
// names ("stem (2).ext") that a file goes to instead.
//
// A target is taken when the file under its name is one this job wrote, or
// one of the job's own sources, whatever path reaches it: a link or a mount of
// the source inside the destination, another spelling, another case. Files
// are told apart by identity (volume and file index), never by the text of
// their names, so no spelling can make a source look free.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "app/FileStamp.h"

class TargetNames {
 public:
  // The job's sources, relative to the current directory. Their identities
  // are read the first time a target already exists: a job into a fresh
  // destination never needs them.
  void rememberSources(const std::vector<std::string>& sources);
  // True when the name may not be written over.
  bool isTaken(const std::string& target);
  // Notes the file just written under the name.
  void remember(const std::string& target);

  // Whether the two names reach one existing file.
  static bool sameFile(const std::string& first, const std::string& second);
  // True when there is a file or folder under the name.
  static bool exists(const std::string& path);
  // The path with " (number)" before the last dot of its final name, or at the
  // end of that name when it has no dot past its first character.
  static std::string numbered(const std::string& path, int number);

 private:
  void readSourceIdentities();

  const std::vector<std::string>* sourceNames = nullptr;
  bool sourcesRead = false;
  std::unordered_set<FileIdentity, FileIdentityHash> sources;
  std::unordered_set<FileIdentity, FileIdentityHash> written;
};
