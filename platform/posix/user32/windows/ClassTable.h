// The class table: every window class of the process, registered by the
// program or built in. One table, built on first use.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/posix/user32/windows/ClassRecord.h"

namespace win32posix {

class ClassTable {
 public:
  static ClassTable& instance();

  // Registers a class; on failure returns 0 and sets the last error.
  ATOM add(const WNDCLASSEXA& description, bool global);
  // Registers a built-in class, under a fixed integer atom for the "#32770"
  // style names, or under a new atom when `atom` is 0.
  void addBuiltIn(const WNDCLASSEXA& description, ATOM atom);
  // The class a window of this module would be created from: the module's own
  // class first, then a global one. The name may be an atom (an ordinal).
  std::shared_ptr<ClassRecord> find(LPCSTR name, HINSTANCE instance);
  // Fails with ERROR_CLASS_DOES_NOT_EXIST or ERROR_CLASS_HAS_WINDOWS.
  bool remove(LPCSTR name, HINSTANCE instance);

  // A module handle of null stands for the program itself, as on Windows.
  static HINSTANCE moduleOf(HINSTANCE instance);

 private:
  ClassTable();
  std::shared_ptr<ClassRecord> findLocked(LPCSTR name, HINSTANCE instance, bool localOnly) const;

  std::mutex lock;
  std::vector<std::shared_ptr<ClassRecord>> classes;
  ATOM nextAtom = 0xC000;
};

}  // namespace win32posix
