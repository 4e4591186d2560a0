// A real folder tree under the system's temporary folder for one test, made and
// removed with the standard library so that fixtures never depend on the Win32
// layer the tests examine.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The tree's root as a Win32 path, without a trailing separator.
  const std::string& root() const { return rootPath; }
  // root() + "\" + relative, with every "/" of relative turned into "\".
  std::string path(const std::string& relative) const;

  void makeFolder(const std::string& relative) const;
  // Writes the file, creating its folders first.
  void writeFile(const std::string& relative, const std::string& contents) const;
  std::string readFile(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  bool isFolder(const std::string& relative) const;
  // The names in a folder of the tree, sorted by bytes.
  std::vector<std::string> listFolder(const std::string& relative) const;
  // Sets or clears the read-only state (the write bits on POSIX).
  void setReadOnly(const std::string& relative, bool readOnly) const;
  // The standard library's path of an entry, for what Win32 cannot stage
  // (links, times, permission bits); "" is the root.
  std::filesystem::path native(const std::string& relative) const;

 private:
  std::string rootPath;
};
