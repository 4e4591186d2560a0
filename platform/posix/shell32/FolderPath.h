// A folder of the shell namespace: an absolute POSIX path held as its
// components below "/". The root has none.
#pragma once

#include <string>
#include <vector>

namespace win32posix {

class FolderPath {
 public:
  FolderPath() = default;
  explicit FolderPath(std::vector<std::string> components) : names(std::move(components)) {}

  // A Win32 path as the rest of the layer reads it: either separator, "."
  // and ".." resolved, relative names taken from the current directory.
  // False for an empty or unreadable name.
  static bool fromWin32Path(const char* path, FolderPath& folder);

  // "/" for the root, else "/a/b".
  std::string text() const;
  // The last component, or "/" for the root.
  std::string displayName() const;
  const std::vector<std::string>& components() const { return names; }
  bool isRoot() const { return names.empty(); }

  bool isWithin(const FolderPath& ancestor) const;
  FolderPath parent() const;
  FolderPath child(const std::string& name) const;
  // Whether the folder exists now, as a folder (a link to one counts).
  bool exists() const;

  bool operator==(const FolderPath& other) const { return names == other.names; }
  bool operator!=(const FolderPath& other) const { return names != other.names; }

 private:
  std::vector<std::string> names;
};

}  // namespace win32posix
