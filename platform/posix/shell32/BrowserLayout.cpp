#include "platform/posix/shell32/BrowserLayout.h"

#include <algorithm>

#include "platform/posix/shell32/BrowserTemplate.h"

namespace win32posix {
namespace {

using Place = BrowserTemplate::Place;

constexpr short lineHeight = 8;                // a character's height, in dialog units
constexpr short shortestList = 3 * lineHeight;
constexpr short frameRows = 2 * lineHeight;    // a character row above and one below

// The spaces above, between and below the parts, from the top down.
struct Spacing {
  short top;          // above the title
  short titleHeight;  // two lines, as a title may take
  short status;       // the status line with the space around it, when shown
  short beforeList;   // between the path and the list
  short beforeButtons;
  short bottom;       // below the buttons
};

// The template's own; and the tight one of a low screen, where every line
// given to space would be taken from the list.
constexpr Spacing roomy{BrowserTemplate::titlePlace.y, BrowserTemplate::titlePlace.cy,
                        BrowserTemplate::pathPlace.y - BrowserTemplate::statusPlace.y,
                        BrowserTemplate::listPlace.y - BrowserTemplate::pathPlace.y - BrowserTemplate::pathPlace.cy,
                        BrowserTemplate::okPlace.y - BrowserTemplate::listPlace.y - BrowserTemplate::listPlace.cy,
                        BrowserTemplate::height - BrowserTemplate::okPlace.y - BrowserTemplate::okPlace.cy};
constexpr Spacing tight{0, 2 * lineHeight, lineHeight, 0, 0, 0};

struct Column {
  short title, status, path, list, listHeight, buttons, height;
};

Column stacked(const Spacing& s, bool statusShown, short listHeight) {
  Column c{};
  c.title = s.top;
  c.status = static_cast<short>(c.title + s.titleHeight + 1);
  c.path = static_cast<short>(c.title + s.titleHeight + (statusShown ? s.status : 0));
  c.list = static_cast<short>(c.path + BrowserTemplate::pathPlace.cy + s.beforeList);
  c.listHeight = listHeight;
  c.buttons = static_cast<short>(c.list + listHeight + s.beforeButtons);
  c.height = static_cast<short>(c.buttons + BrowserTemplate::okPlace.cy + s.bottom);
  return c;
}

// The column whose height is `units`, or as near as a list of three lines allows.
Column fitted(const Spacing& s, bool statusShown, int units) {
  Column without = stacked(s, statusShown, 0);
  return stacked(s, statusShown, static_cast<short>(std::max<int>(shortestList, units - without.height)));
}

RECT pixelsOf(HWND dialog, short x, short y, short cx, short cy) {
  RECT rect{x, y, x + cx, y + cy};
  MapDialogRect(dialog, &rect);
  return rect;
}

void put(HWND dialog, int id, const Place& place, short y, short height) {
  RECT rect = pixelsOf(dialog, place.x, y, place.cx, height);
  SetWindowPos(GetDlgItem(dialog, id), nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dialog units of height that a client area of so many pixels holds, rounded down.
int unitsIn(HWND dialog, LONG pixels) {
  LONG line = std::max<LONG>(1, pixelsOf(dialog, 0, 0, 0, lineHeight).bottom);
  return pixels <= 0 ? 0 : static_cast<int>(pixels * lineHeight / line);
}

}  // namespace

void BrowserLayout::fit(HWND dialog, bool statusShown) {
  RECT screen;
  RECT window;
  RECT client;
  GetWindowRect(GetDesktopWindow(), &screen);
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  LONG nonClientWidth = (window.right - window.left) - (client.right - client.left);
  LONG nonClientHeight = (window.bottom - window.top) - (client.bottom - client.top);
  LONG frame = pixelsOf(dialog, 0, 0, 0, frameRows).bottom;
  int units = unitsIn(dialog, (screen.bottom - screen.top) - frame - nonClientHeight);
  Column column = fitted(roomy, statusShown, units);
  if (column.listHeight < BrowserTemplate::listPlace.cy) column = fitted(tight, statusShown, units);
  put(dialog, BrowserTemplate::titleId, BrowserTemplate::titlePlace, column.title, BrowserTemplate::titlePlace.cy);
  put(dialog, BrowserTemplate::statusId, BrowserTemplate::statusPlace, column.status, BrowserTemplate::statusPlace.cy);
  put(dialog, BrowserTemplate::pathId, BrowserTemplate::pathPlace, column.path, BrowserTemplate::pathPlace.cy);
  put(dialog, BrowserTemplate::folderListId, BrowserTemplate::listPlace, column.list, column.listHeight);
  put(dialog, IDOK, BrowserTemplate::okPlace, column.buttons, BrowserTemplate::okPlace.cy);
  put(dialog, IDCANCEL, BrowserTemplate::cancelPlace, column.buttons, BrowserTemplate::cancelPlace.cy);
  RECT size = pixelsOf(dialog, 0, 0, BrowserTemplate::width, column.height);
  LONG width = nonClientWidth + size.right;
  LONG height = nonClientHeight + size.bottom;
  LONG left = screen.left + ((screen.right - screen.left) - width) / 2;
  LONG top = screen.top + ((screen.bottom - screen.top) - height) / 2;
  SetWindowPos(dialog, nullptr, left, std::max(screen.top, top), width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win32posix
