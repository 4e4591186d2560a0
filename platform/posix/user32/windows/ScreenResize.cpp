/*
 * Compares the desktop's rectangle with the new size under the table's lock, stores a changed
 * size, and posts the news after releasing the lock.
 */
#include "platform/posix/user32/windows/ScreenResize.h"

#include <vector>

#include "platform/posix/user32/windows/WindowTable.h"

namespace win32posix {
namespace {

// What WM_DISPLAYCHANGE tells of the colour depth; nothing here reads it.
constexpr WPARAM bitsPerPixel = 32;

}  // namespace

void ScreenResize::apply(int width, int height) {
  std::vector<HWND> topLevel;
  {
    WindowTable::Lock lock;
    WindowRecord* desktop = WindowTable::find(lock, WindowTable::desktop());
    if (desktop->windowRect.right - desktop->windowRect.left == width &&
        desktop->windowRect.bottom - desktop->windowRect.top == height) {
      return;
    }
    WindowTable::setScreen(lock, width, height);
    // Copied because the desktop's list of children may change as soon as the lock is released.
    topLevel = desktop->children;
  }
  for (HWND window : topLevel) PostMessageA(window, WM_DISPLAYCHANGE, bitsPerPixel, MAKELPARAM(width, height));
}

}  // namespace win32posix
