// A file written on another file system than a test's tree (natively where
// one can be found, such as /dev/shm), removed again when the test ends: the
// source of copies the kernel declines to make between file systems.
#pragma once

#include <filesystem>
#include <string>

class FileElsewhere {
 public:
  // `tag` makes the name the tree's own; empty() when there is no other file system.
  FileElsewhere(const std::string& treeRoot, const std::string& tag, const std::string& contents);
  ~FileElsewhere();
  FileElsewhere(const FileElsewhere&) = delete;
  FileElsewhere& operator=(const FileElsewhere&) = delete;

  bool empty() const { return where.empty(); }
  std::string path() const { return where.string(); }

 private:
  std::filesystem::path where;
};
