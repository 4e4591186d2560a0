// The window table: every window of the process by handle, the parent/child
// tree and the z-order. One table, built on first use; one lock guards all of
// it, and nobody calls a window procedure while holding it.
//
// A handle is a slot number in the low 16 bits and the slot's generation in
// the next 8, so handles stay below 2^24, and a freed slot is taken again
// only after many others have been freed: a stale handle keeps failing
// IsWindow for a long time instead of naming a new window.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/posix/user32/messages/BriefLock.h"
#include "platform/posix/user32/windows/WindowRecord.h"

namespace win32posix {

class WindowTable {
 public:
  // Holding one is holding the table's lock; the accessors ask for it as proof.
  class Lock {
   public:
    Lock();
    // Counted as a possible change (WindowTableChanges).
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    // Every thread with a window takes the table's lock several times a
    // message, each time for a look or a small change, so a sender and the
    // window's owner meet at it all the time.
    BriefLock held;
  };

  // The desktop's rectangle: what a display back end offers as the screen.
  static void setScreen(const Lock&, int width, int height);

  static WindowRecord* find(const Lock&, HWND window);
  // Enters the record under a new handle, as the last child of its parent
  // (bottom of the z-order) or, for a top-level window, on top. Returns null
  // when the table is full.
  static HWND add(const Lock&, std::unique_ptr<WindowRecord> record);
  // Unlinks the record from its parent and frees it, with its handle.
  static void erase(const Lock&, HWND window);
  // Moves a window within its parent's children: to the top, the bottom, or after a sibling.
  static void placeInZOrder(const Lock&, HWND window, HWND insertAfter);
  static void reparent(const Lock&, HWND window, HWND newParent);

  static HWND desktop();
  static HWND messageRoot();
  // The root of a window's tree: the desktop or the message-only root.
  static bool isRoot(HWND window);

  // The window and all its descendants, parents before children, in z-order.
  static std::vector<HWND> subtree(const Lock&, HWND window);
  // Windows owned by the thread whose parent is not (so each tree once).
  static std::vector<HWND> treesOfThread(const Lock&, DWORD threadId);
  // Top-level windows whose owner is the given window.
  static std::vector<HWND> ownedBy(const Lock&, HWND owner);

 private:
  struct Slot {
    unsigned generation = 0;
    std::unique_ptr<WindowRecord> record;
  };

  WindowTable();
  static WindowTable& instance();
  HWND makeRoot(const char* className);
  HWND allocate(std::unique_ptr<WindowRecord> record);

  std::mutex lock;
  std::vector<Slot> slots;
  std::deque<unsigned> freeSlots;
  HWND desktopWindow = nullptr;
  HWND messageWindow = nullptr;
};

}  // namespace win32posix
