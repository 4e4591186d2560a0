// The paths of listed files, in their order, for comparing a list with names.
#pragma once

#include <string>
#include <vector>

#include "app/ListedFile.h"

inline std::vector<std::string> pathsOf(const ListedFiles& files) {
  std::vector<std::string> paths;
  paths.reserve(files.size());
  for (const ListedFile& file : files) paths.push_back(file.relative);
  return paths;
}
