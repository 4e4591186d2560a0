/*
 * Records a variable's old value, or that it had none, then changes it; the destructor puts that
 * state back through the same helper.
 */
#include "tests/support/ScopedEnvironment.h"

#include <cstdlib>

namespace {

#ifdef _WIN32
// _putenv_s also updates the process environment that Win32 reads.
void assign(const std::string& name, const char* value) { _putenv_s(name.c_str(), value == nullptr ? "" : value); }
#else
void assign(const std::string& name, const char* value) {
  if (value == nullptr)
    unsetenv(name.c_str());
  else
    setenv(name.c_str(), value, 1);
}
#endif

}  // namespace

ScopedEnvironment::ScopedEnvironment(const std::string& variable, const char* value) : name(variable) {
  const char* old = std::getenv(name.c_str());
  hadValue = old != nullptr;
  // Copied at once, because the change below may invalidate the pointer that getenv returned.
  if (hadValue) oldValue = old;
  assign(name, value);
}

ScopedEnvironment::~ScopedEnvironment() { assign(name, hadValue ? oldValue.c_str() : nullptr); }

const char* ScopedEnvironment::temporaryFolderVariable() {
#ifdef _WIN32
  return "TMP";
#else
  return "TMPDIR";
#endif
}
