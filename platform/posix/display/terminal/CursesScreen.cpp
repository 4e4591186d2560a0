#include "platform/posix/display/terminal/CursesScreen.h"

// Must stand before the include of curses.h, which otherwise may not declare cchar_t, setcchar and
// mvwadd_wch.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace win32posix {
namespace {

// Mouse reporting: button presses and releases, in the SGR form where the terminal has it.
const char mouseOn[] = "\x1b[?1000h\x1b[?1006h";
const char mouseOff[] = "\x1b[?1006l\x1b[?1000l";

// Where the terminal cannot show a glyph, the nearest ASCII.
char asciiFor(char32_t glyph) {
  switch (glyph) {
    case U'\u2500':
      return '-';
    case U'\u2502':
      return '|';
    case U'\u250C':
    case U'\u2510':
    case U'\u2514':
    case U'\u2518':
      return '+';
    case U'\u2588':
      return '#';
    case U'\u2591':
      return '.';
    default:
      return glyph < 0x80 ? static_cast<char>(glyph) : '?';
  }
}

attr_t attributesOf(unsigned char a) {
  attr_t result = WA_NORMAL;
  if ((a & Cell::bold) != 0) result |= WA_BOLD;
  if ((a & Cell::dim) != 0) result |= WA_DIM;
  if ((a & Cell::reverse) != 0) result |= WA_REVERSE;
  if ((a & Cell::underline) != 0) result |= WA_UNDERLINE;
  return result;
}

std::string capability(const char* name) {
  char* value = tigetstr(name);
  // tigetstr answers null for a capability the terminal lacks and -1 for a name that is no string
  // capability; both become empty, so the result can be joined freely.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return std::string();
  return value;
}

}  // namespace

struct CursesScreen::Handles {
  SCREEN* screen = nullptr;
  FILE* input = nullptr;
  FILE* output = nullptr;
};

CursesScreen::~CursesScreen() { close(); }

bool CursesScreen::open(int input, int output) {
  auto* h = new Handles;
  // The streams own duplicates, so fclose here and in close() leaves the caller's descriptors
  // open. A failed dup gives a null stream, which the checks below catch.
  h->input = fdopen(dup(input), "r");
  h->output = fdopen(dup(output), "w");
  if (h->input != nullptr && h->output != nullptr) h->screen = newterm(nullptr, h->output, h->input);
  if (h->screen == nullptr) {
    if (h->input != nullptr) fclose(h->input);
    if (h->output != nullptr) fclose(h->output);
    delete h;
    return false;
  }
  handles = h;
  outputFd = output;
  unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  set_term(h->screen);
  cbreak();  // keeps Ctrl+C a signal, so an interrupt still ends the program
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  curs_set(0);
  std::fputs(mouseOn, h->output);
  std::fflush(h->output);
  return true;
}

void CursesScreen::close() {
  if (handles == nullptr) return;
  curs_set(1);
  endwin();
  std::fputs(mouseOff, handles->output);
  std::fflush(handles->output);
  // The screen goes before the streams it was built on.
  delscreen(handles->screen);
  fclose(handles->input);
  fclose(handles->output);
  delete handles;
  handles = nullptr;
}

bool CursesScreen::measure(int* columns, int* rows) const {
  winsize size{};
  if (ioctl(outputFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  *columns = size.ws_col;
  *rows = size.ws_row;
  return true;
}

void CursesScreen::resize(int columns, int rows) {
  resize_term(rows, columns);
  // Makes the next refresh repaint the whole terminal, since its contents after a resize may
  // differ from what curses remembers.
  clearok(curscr, TRUE);
}

void CursesScreen::show(const CellGrid& grid) {
  // Grid and screen may differ in size: a 100 by 30 grid on an 80 by 24 screen draws 80 by 24
  // cells.
  int rows = std::min(grid.rows(), getmaxy(stdscr));
  int columns = std::min(grid.columns(), getmaxx(stdscr));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const Cell& cell = grid.at(c, r);
      // The wide glyph before took this cell too; without Unicode it showed as one "?", and this cell stays blank.
      if (cell.tail && unicode) continue;
      wchar_t text[3] = {unicode ? static_cast<wchar_t>(cell.glyph) : static_cast<wchar_t>(asciiFor(cell.tail ? U' ' : cell.glyph)),
                         unicode ? static_cast<wchar_t>(cell.mark) : 0, 0};
      cchar_t shown;
      setcchar(&shown, text, attributesOf(cell.attributes), 0, nullptr);
      mvwadd_wch(stdscr, r, c, &shown);  // the last cell reports an error for the cursor it cannot advance
    }
  }
  if (grid.hasCursor) {
    // Placed after the cells, because each one drawn moves the cursor.
    wmove(stdscr, grid.cursorRow, grid.cursorColumn);
    curs_set(1);
  } else {
    curs_set(0);
  }
  wrefresh(stdscr);
}

std::string CursesScreen::resetBytes() const {
  return std::string(mouseOff) + capability("sgr0") + capability("cnorm") + capability("rmcup");
}

}  // namespace win32posix
