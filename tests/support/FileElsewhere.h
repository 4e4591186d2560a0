// A file written on another file system than a test's tree (natively where
// one can be found, such as /dev/shm), removed again when the test ends: the
// source of copies the kernel declines to make between file systems.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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

// A folder on another volume than a test's tree, made for the test and
// removed with it: natively where one is found, under Wine in shared memory
// through Z:; none on Windows itself.
class FolderElsewhere {
 public:
  // `tag` makes the name the tree's own; empty() when there is no other volume.
  FolderElsewhere(const std::string& treeRoot, const std::string& tag);
  ~FolderElsewhere();
  FolderElsewhere(const FolderElsewhere&) = delete;
  FolderElsewhere& operator=(const FolderElsewhere&) = delete;

  bool empty() const { return where.empty(); }
  // The name's path as Win32 names it.
  std::string path(const std::string& name) const { return where + "\\" + name; }
  // The names in the folder, sorted.
  std::vector<std::string> names() const;
  std::string read(const std::string& name) const;

 private:
  std::string where;  // as Win32 names it
  std::filesystem::path native;
};
