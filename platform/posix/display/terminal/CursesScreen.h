// The terminal through curses: the only file that calls it, and only ever
// from the display's thread. Keys are not read through curses (the display
// decodes the bytes itself); curses draws a grid of cells and keeps the
// terminal's modes.
#pragma once

#include <string>

#include "platform/posix/display/terminal/CellGrid.h"

namespace win32posix {

class CursesScreen {
 public:
  CursesScreen() = default;
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  // Takes over the terminal; false when curses does not know it (TERM).
  bool open(int input, int output);
  void close();
  // The terminal's size as it says now; false when it does not say.
  bool measure(int* columns, int* rows) const;
  void resize(int columns, int rows);
  void show(const CellGrid& grid);
  // What undoes the screen modes open() turned on, for a signal handler to write.
  std::string resetBytes() const;

 private:
  struct Handles;
  Handles* handles = nullptr;
  int outputFd = -1;
  bool unicode = false;
};

}  // namespace win32posix
