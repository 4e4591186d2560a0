// Makes a folder the process's current directory for the life of the object,
// through the standard library, so that tests of the Win32 calls do not rely
// on those calls to set up and clean up.
#pragma once

#include <filesystem>

class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::filesystem::path& folder);
  ~ScopedCurrentDirectory();
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

 private:
  std::filesystem::path saved;
};
