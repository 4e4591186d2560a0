/*
 * Stores each window record in a numbered slot and resolves handles by slot and generation. Every
 * record but the two roots also stands in its parent's children list, whose order is the z-order,
 * so adding, moving and erasing a window must keep the record's parent field and that list in
 * step. Callers hold a Lock throughout; a pointer from find is good only until that lock is
 * released or the window is erased, while a handle may be kept and looked up again.
 */
#include "platform/posix/user32/windows/WindowTable.h"

#include <algorithm>

#include "platform/posix/user32/messages/BriefLock.h"
#include "platform/posix/user32/windows/ClassTable.h"
#include "platform/posix/user32/windows/WindowTableChanges.h"

namespace win32posix {
namespace {

constexpr unsigned slotCount = 0x10000;
constexpr unsigned generationLimit = 0xFF;
// A freed slot waits until this many others are free before it is used again.
constexpr size_t reuseDelay = 1024;

// Only the low 32 bits of a handle count, as in 64-bit Windows.
uint32_t valueOf(HWND window) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)); }

// Slot 5 in generation 2 becomes 0x20005. As allocate never hands out generation 0, no handle is
// null or collides with small special values such as HWND_BOTTOM.
HWND handleOf(unsigned slot, unsigned generation) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>((generation << 16) | slot));
}

void unlink(std::vector<HWND>& siblings, HWND window) {
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
}

// Until a display back end says otherwise, the screen is a fixed-size one.
const RECT defaultScreen = {0, 0, 1024, 768};

}  // namespace

// The first Lock builds the table, so the constructor and makeRoot must not take one themselves:
// that would enter instance() again while its static is still being initialised.
WindowTable::Lock::Lock() : held(instance().lock) {}

WindowTable::Lock::~Lock() { WindowTableChanges::noteHold(); }  // still held: the member unlocks after this

// Resizes the desktop only; the message-only root keeps the default rectangle. The lookup needs no
// null check because erase refuses roots.
void WindowTable::setScreen(const Lock& lock, int width, int height) {
  WindowRecord* desktop = find(lock, instance().desktopWindow);
  desktop->windowRect = RECT{0, 0, width, height};
  desktop->clientRect = desktop->windowRect;
}

WindowTable& WindowTable::instance() {
  static WindowTable* table = new WindowTable;  // never destroyed: threads may end after static teardown
  return *table;
}

WindowTable::WindowTable() {
  desktopWindow = makeRoot("#32769");
  messageWindow = makeRoot("Message");
}

// Goes through allocate and not add: a root has no parent to be linked into and is not counted in
// its class's windowCount.
HWND WindowTable::makeRoot(const char* className) {
  auto record = std::make_unique<WindowRecord>();
  record->windowClass = ClassTable::instance().find(className, nullptr);
  record->procedure = record->windowClass->procedure;
  record->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  record->windowRect = defaultScreen;
  record->clientRect = defaultScreen;
  return allocate(std::move(record));
}

HWND WindowTable::allocate(std::unique_ptr<WindowRecord> record) {
  unsigned slot;
  // With 1024 free slots a new one is still appended; with 1025 the one freed longest ago is
  // reused. Once all 0x10000 slots exist the delay is dropped, and allocation fails only when none
  // is free.
  if (freeSlots.size() > reuseDelay || (slots.size() == slotCount && !freeSlots.empty())) {
    slot = freeSlots.front();
    freeSlots.pop_front();
  } else if (slots.size() < slotCount) {
    slot = static_cast<unsigned>(slots.size());
    slots.emplace_back();
  } else {
    return nullptr;
  }
  Slot& entry = slots[slot];
  // Runs 1, 2, up to 255 and then back to 1, skipping 0, which find treats as no window.
  entry.generation = entry.generation % generationLimit + 1;
  record->handle = handleOf(slot, entry.generation);
  entry.record = std::move(record);
  return entry.record->handle;
}

WindowRecord* WindowTable::find(const Lock&, HWND window) {
  uint32_t value = valueOf(window);
  unsigned slot = value & 0xFFFF;
  unsigned generation = value >> 16;
  WindowTable& table = instance();
  // Special values fail here too: HWND_TOP has generation 0, and HWND_MESSAGE has 0xFFFF in its
  // upper half.
  if (generation == 0 || generation > generationLimit || slot >= table.slots.size()) return nullptr;
  Slot& entry = table.slots[slot];
  // After 0x20005 is erased, slot 5 still has generation 2 but no record, so the result is null.
  // Once the slot is reused its generation is 3 and the old handle no longer matches.
  return entry.generation == generation ? entry.record.get() : nullptr;
}

HWND WindowTable::add(const Lock& lock, std::unique_ptr<WindowRecord> record) {
  WindowTable& table = instance();
  // These are copied out first because allocate takes the record over, and destroys it when the
  // table is full. The parent must be a live window, as its children list is used unchecked below.
  HWND parent = record->parent;
  bool child = record->isChild();
  std::shared_ptr<ClassRecord> windowClass = record->windowClass;
  HWND window = table.allocate(std::move(record));
  if (window == nullptr) return nullptr;
  windowClass->windowCount.fetch_add(1);
  std::vector<HWND>& siblings = find(lock, parent)->children;
  if (child) {
    siblings.push_back(window);
  } else {
    siblings.insert(siblings.begin(), window);
  }
  return window;
}

// Frees this one record. Its descendants stay in the table with a parent handle that no longer
// resolves, so a caller removing a whole tree has to collect it with subtree beforehand.
void WindowTable::erase(const Lock& lock, HWND window) {
  WindowTable& table = instance();
  WindowRecord* record = find(lock, window);
  if (record == nullptr || isRoot(window)) return;
  if (WindowRecord* parent = find(lock, record->parent)) unlink(parent->children, window);
  record->windowClass->windowCount.fetch_sub(1);
  unsigned slot = valueOf(window) & 0xFFFF;
  // The slot keeps its generation, from which allocate counts on. Queuing it at the back makes the
  // slots freed earlier go first.
  table.slots[slot].record.reset();
  table.freeSlots.push_back(slot);
}

void WindowTable::placeInZOrder(const Lock& lock, HWND window, HWND insertAfter) {
  WindowRecord* record = find(lock, window);
  WindowRecord* parent = record != nullptr ? find(lock, record->parent) : nullptr;
  // A window placed after itself must stop here: once unlinked, it could not be found again as the
  // anchor.
  if (parent == nullptr || insertAfter == window) return;
  std::vector<HWND>& siblings = parent->children;
  auto anchor = std::find(siblings.begin(), siblings.end(), insertAfter);
  bool afterSibling = insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM && insertAfter != HWND_TOPMOST &&
                      insertAfter != HWND_NOTOPMOST;
  // Tested before unlinking, so that an insertAfter from another parent leaves the order as it was
  // instead of dropping the window from the list.
  if (afterSibling && anchor == siblings.end()) return;
  unlink(siblings, window);
  if (insertAfter == HWND_BOTTOM) {
    siblings.push_back(window);
  } else if (afterSibling) {
    // Searched again because unlink has shifted the elements and anchor may no longer be valid.
    // Moving A after C in A, B, C gives B, C and then B, C, A.
    siblings.insert(std::find(siblings.begin(), siblings.end(), insertAfter) + 1, window);
  } else {
    siblings.insert(siblings.begin(), window);
  }
}

// Does not look for cycles; SetParent rules them out before calling. Both windows are looked up
// before anything is unlinked, so a failure changes nothing.
void WindowTable::reparent(const Lock& lock, HWND window, HWND newParent) {
  WindowRecord* record = find(lock, window);
  WindowRecord* parent = find(lock, newParent);
  if (record == nullptr || parent == nullptr) return;
  if (WindowRecord* oldParent = find(lock, record->parent)) unlink(oldParent->children, window);
  record->parent = newParent;
  parent->children.insert(parent->children.begin(), window);
}

HWND WindowTable::desktop() { return instance().desktopWindow; }

HWND WindowTable::messageRoot() { return instance().messageWindow; }

bool WindowTable::isRoot(HWND window) {
  return valueOf(window) == valueOf(desktop()) || valueOf(window) == valueOf(messageRoot());
}

std::vector<HWND> WindowTable::subtree(const Lock& lock, HWND window) {
  std::vector<HWND> result;
  // If A holds B and C, and B holds D, the result is A, B, D, C. An unknown handle gives an empty
  // list.
  std::function<void(HWND)> visit = [&](HWND current) {
    WindowRecord* record = find(lock, current);
    if (record == nullptr) return;
    result.push_back(record->handle);
    for (HWND child : record->children) visit(child);
  };
  visit(window);
  return result;
}

std::vector<HWND> WindowTable::treesOfThread(const Lock& lock, DWORD threadId) {
  std::vector<HWND> result;
  for (const Slot& slot : instance().slots) {
    const WindowRecord* record = slot.record.get();
    if (record == nullptr || record->threadId != threadId) continue;
    const WindowRecord* parent = find(lock, record->parent);
    // The desktop's thread id is 0, so a thread's top-level windows qualify, as does a child
    // placed in another thread's window. The order is that of the slots, not the z-order.
    if (parent == nullptr || parent->threadId != threadId) result.push_back(record->handle);
  }
  return result;
}

std::vector<HWND> WindowTable::ownedBy(const Lock&, HWND owner) {
  std::vector<HWND> result;
  // Windows without an owner store null, so a null argument would otherwise match all of them.
  if (owner == nullptr) return result;
  for (const Slot& slot : instance().slots) {
    const WindowRecord* record = slot.record.get();
    if (record != nullptr && valueOf(record->owner) == valueOf(owner)) result.push_back(record->handle);
  }
  return result;
}

}  // namespace win32posix
