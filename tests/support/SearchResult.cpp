/*
 * Runs a whole search in one call and keeps its records and error codes, so the lookups need no
 * open handle.
 */
#include "tests/support/SearchResult.h"

#include <cstring>

SearchResult SearchResult::of(const std::string& pattern) {
  SearchResult result;
  WIN32_FIND_DATAA data;
  std::memset(&data, 0, sizeof data);
  SetLastError(ERROR_SUCCESS);
  HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) {
    result.firstError = GetLastError();
    return result;
  }
  do {
    result.entries.push_back(data);
  } while (FindNextFileA(search, &data) != FALSE);
  // Read before FindClose, which could replace the thread's last error.
  result.endError = GetLastError();
  result.closed = FindClose(search) != FALSE;
  return result;
}

std::vector<std::string> SearchResult::names() const {
  std::vector<std::string> result;
  for (const WIN32_FIND_DATAA& data : entries) result.emplace_back(data.cFileName);
  return result;
}

// The pointer leads into entries, so it holds only while that vector lives unchanged.
const WIN32_FIND_DATAA* SearchResult::entry(const std::string& name) const {
  for (const WIN32_FIND_DATAA& data : entries) {
    if (name == data.cFileName) return &data;
  }
  return nullptr;
}
