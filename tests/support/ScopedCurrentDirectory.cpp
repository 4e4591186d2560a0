/*
 * The constructor saves the current directory before it switches, and the destructor switches back
 * without throwing on failure.
 */
#include "tests/support/ScopedCurrentDirectory.h"

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::filesystem::path& folder)
    : saved(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(saved, ignored);
}
