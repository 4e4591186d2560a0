/*
 * Filters the desktop's child windows down to this process's own, then picks out the dialogs a
 * user could answer or describes the visible ones as text. Each call takes a new snapshot, and a
 * window in it may close at any time.
 */
#include "tests/support/TopLevelWindows.h"

#include "tests/support/MessageBoxView.h"
#include "tests/support/WindowInspector.h"
#include "tests/support/WindowQuery.h"

std::vector<HWND> TopLevelWindows::ofThisProcess() {
  std::vector<HWND> mine;
  for (HWND window : WindowInspector::children(GetDesktopWindow())) {
    if (WindowInspector::belongsToThisProcess(window)) mine.push_back(window);
  }
  return mine;
}

std::vector<HWND> TopLevelWindows::openDialogs() {
  std::vector<HWND> open;
  for (HWND window : ofThisProcess()) {
    // A dialog disabled by a modal one above it is left out until it is enabled again.
    if (IsWindowVisible(window) && IsWindowEnabled(window) &&
        WindowInspector::hasClass(window, WindowQuery::dialogClass)) {
      open.push_back(window);
    }
  }
  return open;
}

std::string TopLevelWindows::report() {
  std::string lines;
  for (HWND window : ofThisProcess()) {
    if (!IsWindowVisible(window)) continue;
    lines += "\n  " + WindowInspector::describe(window);
    if (MessageBoxView::looksLikeOne(window)) {
      lines += " saying " + WindowInspector::quoted(MessageBoxView::message(window));
    }
  }
  return lines.empty() ? std::string(" none") : lines;
}
