#include "framework/HandleMap.h"

#include <cstdint>

#include "framework/ModelessDialogList.h"
#include "framework/RegistryStorage.h"
#include "framework/WindowHandle.h"

namespace {
struct Entry {
  HWND window;
  WindowBase* object;
};

RegistryStorage<Entry> map;

// Built on first use; its destructor is the map's teardown, which C++ runs in
// the reverse order of construction of the static objects.
struct Lifetime {
  Lifetime() {
    ModelessDialogList::setUp();
    map.setUp();
  }
  ~Lifetime() { map.tearDown(); }
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
};

RegistryStorage<Entry>& instance() {
  static Lifetime lifetime;
  return map;
}

// The index of the handle, or -1 with *place set to where it belongs.
int search(HWND window, int* place) {
  return map.search(WindowHandle::number(window),
                    [](const Entry& entry) { return WindowHandle::number(entry.window); }, place);
}
}  // namespace

void HandleMap::setUp() { instance(); }

void HandleMap::insert(HWND window, WindowBase* object) {
  RegistryStorage<Entry>& registry = instance();
  if (registry.destroyed) return;
  registry.lock();
  int place = 0;
  int found = search(window, &place);
  if (found >= 0) {
    registry.entries[found].object = object;
  } else {
    registry.insertAt(place, Entry{window, object});
  }
  registry.unlock();
}

void HandleMap::remove(HWND window) {
  RegistryStorage<Entry>& registry = instance();
  registry.lock();
  int index = indexOf(window);
  if (index >= 0 && index < registry.count) registry.removeAt(index);
  registry.unlock();
}

// Reading needs no set-up: before it the map is empty.
WindowBase* HandleMap::find(HWND window) {
  int index = indexOf(window);
  return index < 0 ? nullptr : map.entries[index].object;
}

int HandleMap::indexOf(HWND window) {
  int place = 0;
  return search(window, &place);
}

int HandleMap::count() { return map.count; }

int HandleMap::capacity() { return map.capacity; }

void HandleMap::lock() { instance().lock(); }

void HandleMap::unlock() { instance().unlock(); }
