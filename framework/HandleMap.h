// The process-wide map from window handles to the window objects bound to them.
//
// A sorted array searched by halving: every message of a bound window costs one
// search with no lock and no allocation. Handles are ordered as unsigned 32-bit
// numbers. Insertions and removals hold the map's lock (a re-entrant critical
// section) and call no outside code, so the lock of ModelessDialogList is never
// taken while this one is held. Look-ups take no lock: all traffic happens on
// the user-interface thread.
//
// The map is built on first use, or by setUp, and torn down at process exit in
// the reverse order of construction of the static objects. Setting it up sets
// up ModelessDialogList first, so that this map is always torn down before the
// list. After teardown the map is empty and keeps nothing, and lock and unlock
// do nothing.
#pragma once

#include "platform/win32.h"

class WindowBase;

class HandleMap {
 public:
  static void setUp();

  // Maps the handle to the object, replacing the object it had.
  static void insert(HWND window, WindowBase* object);
  // An absent handle changes nothing.
  static void remove(HWND window);
  // The object mapped to the handle, or none.
  static WindowBase* find(HWND window);
  // The index of the handle's entry, or -1.
  static int indexOf(HWND window);

  static int count();
  static int capacity();

  static void lock();
  static void unlock();
};
