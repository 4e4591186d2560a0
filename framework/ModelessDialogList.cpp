#include "framework/ModelessDialogList.h"

#include <cstdint>

#include "framework/RegistryStorage.h"
#include "framework/WindowHandle.h"

namespace {
RegistryStorage<HWND> list;

// Built on first use; its destructor is the list's teardown, which C++ runs in
// the reverse order of construction of the static objects.
struct Lifetime {
  Lifetime() { list.setUp(); }
  ~Lifetime() { list.tearDown(); }
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
};

RegistryStorage<HWND>& instance() {
  static Lifetime lifetime;
  return list;
}

// The first position whose handle is not below the wanted one. With no
// equality test, a duplicate goes in front of the copies already there.
int lowerBound(uint32_t wanted) {
  int lo = 0;
  int hi = list.count - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (WindowHandle::number(list.entries[mid]) < wanted) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}
}  // namespace

void ModelessDialogList::setUp() { instance(); }

void ModelessDialogList::insert(HWND dialog) {
  RegistryStorage<HWND>& registry = instance();
  if (registry.destroyed) return;
  registry.insertAt(lowerBound(WindowHandle::number(dialog)), dialog);
}

void ModelessDialogList::remove(HWND dialog) {
  RegistryStorage<HWND>& registry = instance();
  int index = indexOf(dialog);
  if (index >= 0 && index < registry.count) registry.removeAt(index);
}

int ModelessDialogList::indexOf(HWND dialog) {
  return list.search(WindowHandle::number(dialog), [](HWND entry) { return WindowHandle::number(entry); });
}

int ModelessDialogList::count() { return list.count; }

int ModelessDialogList::capacity() { return list.capacity; }

HWND ModelessDialogList::at(int index) {
  if (index < 0 || index >= list.count) return nullptr;
  return list.entries[index];
}

void ModelessDialogList::lock() { instance().lock(); }

void ModelessDialogList::unlock() { instance().unlock(); }
