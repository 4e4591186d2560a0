/*
 * Maps a cell of the drawn screen to a window and a pixel. translate() needs press and release in
 * order on the same object, since the press stores the layout its release is measured in; at()
 * keeps no state.
 */
#include "platform/posix/display/terminal/TerminalClicks.h"

namespace win32posix {

PointerInput TerminalClicks::translate(const InputEvent& event, const RenderedScreen& screen) {
  PointerInput input;
  input.pressed = event.pressed;
  const CellGrid& grid = screen.grid;
  const Cell* cell = grid.contains(event.column, event.row) ? &grid.at(event.column, event.row) : nullptr;
  if (cell == nullptr) {
    // Off the grid there is no window to name, but the release of a drag still gets a pixel.
    input.at = pressedLayout.pixelOf(event.column, event.row);
    return input;
  }
  input.window = cell->window;
  input.closeBox = cell->closeBox;
  const DrawnWindow* drawn = screen.find(cell->window);
  if (event.pressed) {
    if (drawn == nullptr) return PointerInput{true, nullptr, false, false, {0, 0}, {0, 0}};
    pressedLayout = drawn->layout;
  }
  if (drawn != nullptr) {
    input.enabled = drawn->enabled;
    input.clientOrigin = drawn->clientOrigin;
  }
  // A release over another window reports that window and its origin, yet its pixel comes from the
  // layout of the press.
  input.at = pressedLayout.pixelOf(event.column, event.row);
  return input;
}

PointerInput TerminalClicks::at(const InputEvent& event, const RenderedScreen& screen) {
  PointerInput input;
  const CellGrid& grid = screen.grid;
  if (!grid.contains(event.column, event.row)) return input;
  const DrawnWindow* drawn = screen.find(grid.at(event.column, event.row).window);
  if (drawn == nullptr) return input;
  input.window = drawn->window;
  input.enabled = drawn->enabled;
  input.clientOrigin = drawn->clientOrigin;
  input.at = drawn->layout.pixelOf(event.column, event.row);
  return input;
}

}  // namespace win32posix
