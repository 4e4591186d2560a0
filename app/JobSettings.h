// The five values that define a copy job. The strings stay exactly as they
// were typed or passed: nothing trims, folds or normalises them.
#pragma once

#include <string>

struct JobSettings {
  bool deleteSources = false;
  std::string source;
  std::string destination;
  std::string mask;
  // Replaces each backslash of a file's path relative to the source folder.
  std::string separator;
};
