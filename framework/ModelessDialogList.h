// The handles of the open modeless dialogs, which the message pump offers each
// queued message to.
//
// Sorted as unsigned 32-bit numbers; an inserted handle that is present already
// is kept twice, and one removal takes away one copy. No operation locks by
// itself: the caller holds the list's lock (a re-entrant critical section)
// around each use, and may take HandleMap's lock while holding it.
//
// The list is built on first use, or by setUp, and torn down at process exit in
// the reverse order of construction of the static objects. After teardown the
// list is empty and keeps nothing, and lock and unlock do nothing.
#pragma once

#include "platform/win32.h"

class ModelessDialogList {
 public:
  static void setUp();

  static void insert(HWND dialog);
  // An absent handle changes nothing.
  static void remove(HWND dialog);
  // The index of an entry holding the handle, or -1.
  static int indexOf(HWND dialog);

  static int count();
  static int capacity();
  // The handle at index, none outside 0..count-1.
  static HWND at(int index);

  static void lock();
  static void unlock();
};
