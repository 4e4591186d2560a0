// Sets an environment variable for the life of the object and then restores
// it (or removes it again).
#pragma once

#include <string>

class ScopedEnvironment {
 public:
  // A null value removes the variable for the scope.
  ScopedEnvironment(const std::string& name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  // The variable GetTempPathA looks at first: TMP on Windows, TMPDIR on POSIX.
  static const char* temporaryFolderVariable();

 private:
  std::string name;
  bool hadValue = false;
  std::string oldValue;
};
