// Makes a folder the process's current directory for one scope and puts the
// previous one back afterwards, as the copy job's run sequence does.
#pragma once

#include <string>

class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::string previous;
};
