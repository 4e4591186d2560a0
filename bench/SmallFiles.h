// The micro-benchmarks' fixture: a folder of small files made and removed
// through Win32 alone, so that the same code runs under Wine and natively.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32.h"

// "folder\fileNNNNN.dat" for each of `count` files.
inline std::vector<std::string> smallFileNames(const std::string& folder, int count) {
  std::vector<std::string> names;
  char name[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "\\file%05d.dat", i);
    names.push_back(folder + name);
  }
  return names;
}

// Makes the folder and `count` files of `size` bytes in it; false on the
// first failure. The first is written with the C library (the layer has no
// WriteFile), the others are its copies.
inline bool makeSmallFiles(const std::string& folder, int count, DWORD size) {
  if (CreateDirectoryA(folder.c_str(), nullptr) == 0 && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  const std::vector<std::string> names = smallFileNames(folder, count);
  if (names.empty()) return true;
  std::string first = names.front();
  for (char& c : first) {
    if (c == '\\') c = '/';
  }
  std::FILE* file = std::fopen(first.c_str(), "wb");
  if (file == nullptr) return false;
  const std::vector<char> bytes(size, 'k');
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !wrote) return false;
  for (std::size_t i = 1; i < names.size(); ++i) {
    if (CopyFileA(names.front().c_str(), names[i].c_str(), FALSE) == 0) return false;
  }
  return true;
}

// Deletes every file of the folder (no subfolders), then the folder.
inline void removeSmallFiles(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) DeleteFileA((folder + "\\" + entry.cFileName).c_str());
    } while (FindNextFileA(search, &entry) != 0);
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}
