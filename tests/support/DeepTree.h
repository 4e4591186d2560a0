// A chain of folders under a test's root whose full name is longer than
// PATH_MAX, made and removed with mkdirat, openat and unlinkat, since the
// standard library gives up on such names. Only the POSIX build has it:
// Windows without its long-path opt-in refuses names of this length anyway.
#pragma once

#include <string>
#include <vector>

class DeepTree {
 public:
  static bool available();

  // Makes the chain under `root` (a folder that exists): enough folders of
  // long names that the deepest one's path is longer than 4096 bytes.
  explicit DeepTree(const std::string& root);
  // Removes the chain and everything in it.
  ~DeepTree();
  DeepTree(const DeepTree&) = delete;
  DeepTree& operator=(const DeepTree&) = delete;

  // The deepest folder's Win32 path, and a name inside it.
  const std::string& folder() const { return deepest; }
  std::string path(const std::string& name) const { return deepest + "\\" + name; }

  void writeFile(const std::string& name, const std::string& contents) const;
  std::string readFile(const std::string& name) const;
  // The names in the deepest folder (or in one of its sub-folders), sorted by bytes.
  std::vector<std::string> list(const std::string& subFolder = std::string()) const;
  // The permission bits of an entry of the deepest folder, or -1 when it is missing.
  int mode(const std::string& name) const;

 private:
  std::string top;      // the first folder of the chain, under root
  std::string deepest;  // Win32 path of the last
  int deepestFd = -1;
};
