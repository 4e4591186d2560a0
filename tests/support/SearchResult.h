// Everything one FindFirstFileA / FindNextFileA / FindClose search yields.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

class SearchResult {
 public:
  static SearchResult of(const std::string& pattern);

  bool found() const { return firstError == ERROR_SUCCESS; }
  std::vector<std::string> names() const;
  // The record of the entry with this name, or null.
  const WIN32_FIND_DATAA* entry(const std::string& name) const;

  std::vector<WIN32_FIND_DATAA> entries;
  DWORD firstError = ERROR_SUCCESS;  // GetLastError after a failed FindFirstFileA
  DWORD endError = ERROR_SUCCESS;    // GetLastError after the FindNextFileA that ended the search
  bool closed = false;               // what FindClose returned
};
