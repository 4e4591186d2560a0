// The targets one copy job has written, so that a later file of the same job
// whose flattened name coincides is never written over them, and the numbered
// names ("stem (2).ext") that such a file goes to instead.
//
// Names compare case-insensitively on every build, and a name counts as
// written only while it exists. On a file system that folds case (Windows)
// this is exactly the file system's own comparison. On a case-sensitive one
// (the POSIX build) "A.txt" and "a.txt" are two files: a name that differs
// only in case from a written one is free unless it exists, and then it is
// numbered rather than overwritten, which can cost a name but never data.
#pragma once

#include <set>
#include <string>

class TargetNames {
 public:
  // True when the name may not be written over: the job wrote it, or it is
  // one of the job's own source files (a destination inside or equal to the
  // source folder), and it still exists.
  bool isTaken(const std::string& target) const;
  void remember(const std::string& target);
  void rememberSource(const std::string& source);

  // True when there is a file or folder under the name.
  static bool exists(const std::string& path);
  // The path with " (number)" before the last dot of its final name, or at the
  // end of that name when it has no dot past its first character.
  static std::string numbered(const std::string& path, int number);
  // Whether the two names reach one existing file: a copy from it onto itself
  // would destroy it.
  static bool nameSameFile(const std::string& first, const std::string& second);

 private:
  // The platform's full path of the name ("." and ".." resolved, and on
  // Windows trailing dots and spaces dropped), with one separator and ASCII
  // letters folded.
  static std::string key(const std::string& path);

  std::set<std::string> written;
  std::set<std::string> sources;
};
