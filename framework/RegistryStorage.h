// The state of one registry: a sorted array that grows by a fixed step and
// never shrinks, its lock and its teardown flag.
//
// It has no constructor or destructor, so a registry defined at namespace scope
// is constant-initialised to empty and still readable after its teardown: a
// late call finds an empty registry instead of a destroyed object.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "platform/win32.h"

template <typename Entry>
struct RegistryStorage {
  static_assert(std::is_trivially_copyable<Entry>::value, "entries are moved as bytes");
  static constexpr int growStep = 64;

  Entry* entries;
  int count;
  int capacity;
  CRITICAL_SECTION section;
  bool destroyed;

  void setUp() {
    InitializeCriticalSection(&section);
    destroyed = false;
  }

  void tearDown() {
    destroyed = true;
    DeleteCriticalSection(&section);
    std::free(entries);
    entries = nullptr;
    count = 0;
    capacity = 0;
  }

  void lock() {
    if (!destroyed) EnterCriticalSection(&section);
  }

  void unlock() {
    if (!destroyed) LeaveCriticalSection(&section);
  }

  // Binary search by the handle each entry carries, compared as an unsigned
  // 32-bit number: the index of `wanted`, or -1 with *place (when given) set to
  // where it belongs.
  template <typename HandleOf>
  int search(uint32_t wanted, HandleOf handleOf, int* place = nullptr) const {
    int lo = 0;
    int hi = count - 1;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      uint32_t at = handleOf(entries[mid]);
      if (wanted > at) {
        lo = mid + 1;
      } else if (wanted == at) {
        return mid;
      } else {
        hi = mid - 1;
      }
    }
    if (place != nullptr) *place = lo;
    return -1;
  }

  void insertAt(int place, const Entry& entry) {
    if (count >= capacity) grow();
    std::memmove(entries + place + 1, entries + place, sizeof(Entry) * static_cast<size_t>(count - place));
    entries[place] = entry;
    ++count;
  }

  void removeAt(int index) {
    --count;
    std::memmove(entries + index, entries + index + 1, sizeof(Entry) * static_cast<size_t>(count - index));
  }

 private:
  // New entries start zeroed: (none, none) in HandleMap. Running out of memory,
  // or of entries an int can count, ends the process.
  void grow() {
    if (capacity > INT_MAX - growStep) std::abort();
    int grown = capacity + growStep;
    Entry* fresh = static_cast<Entry*>(std::calloc(static_cast<size_t>(grown), sizeof(Entry)));
    if (fresh == nullptr) std::abort();
    if (count > 0) std::memcpy(fresh, entries, sizeof(Entry) * static_cast<size_t>(count));
    std::free(entries);
    entries = fresh;
    capacity = grown;
  }
};
