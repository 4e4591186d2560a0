// The kernel handle table: HANDLE values are small integers that stand for
// objects of this layer (searches, threads). One table per process, built on
// first use so that static objects may create handles before main.
#pragma once

#include <memory>

#include "platform/win32.h"

namespace win32posix {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

class KernelObjects {
 public:
  // Registers the object and returns its new handle (never null nor
  // INVALID_HANDLE_VALUE).
  static HANDLE add(std::shared_ptr<KernelObject> object);
  // The object behind a handle, or null when the handle is not open.
  static std::shared_ptr<KernelObject> find(HANDLE handle);
  // Closes the handle; false when it was not open.
  static bool close(HANDLE handle);

  template <class T>
  static std::shared_ptr<T> findAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(find(handle));
  }
};

}  // namespace win32posix
