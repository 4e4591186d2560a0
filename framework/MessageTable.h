// Turns a message number below 1024 into a call of the typed handler of a
// window object: one entry function per number, each splitting wParam and
// lParam into its handler's arguments.
//
// The table is a constant built by the compiler, so it is complete before any
// code of the program runs, whatever the order in which static objects of other
// files are built; it is never written, needs no lock and has no teardown.
#pragma once

#include <array>

#include "platform/win32.h"

class WindowBase;

class MessageTable {
 public:
  // Returns true when the message was handled. An entry writes *result only
  // where its handler produces a value; otherwise the caller's default stays.
  using Entry = bool (*)(WindowBase& window, WPARAM wParam, LPARAM lParam, LRESULT* result);

  static constexpr UINT size = 1024;

  // message must be below size: numbers from WM_USER up have no entry.
  static Entry entry(UINT message) { return entries[message]; }

 private:
  static const std::array<Entry, size> entries;
};
