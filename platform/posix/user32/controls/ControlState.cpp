/*
 * Keeps a pointer to each control's state in its window's extra bytes, which own the state from
 * attach to detach. The slot helpers do not check for room, so hasSlot must come first, and they
 * rely on the caller holding the table's lock.
 */
#include "platform/posix/user32/controls/ControlState.h"

#include <cstring>

namespace win32posix {
namespace {

bool hasSlot(const WindowRecord& record) { return record.extraBytes.size() >= sizeof(ControlState*); }

ControlState* readSlot(const WindowRecord& record) {
  ControlState* state = nullptr;
  // Copied bytewise, since the extra bytes need not be aligned for a pointer.
  std::memcpy(&state, record.extraBytes.data(), sizeof state);
  return state;
}

void writeSlot(WindowRecord& record, ControlState* state) {
  std::memcpy(record.extraBytes.data(), &state, sizeof state);
}

}  // namespace

ControlState* ControlState::stateOf(const WindowTable::Lock&, const WindowRecord& record) {
  return hasSlot(record) ? readSlot(record) : nullptr;
}

void ControlState::attach(HWND window, std::unique_ptr<ControlState> state) {
  WindowAccess::with(window, [&](const WindowTable::Lock&, WindowRecord& record) {
    if (!hasSlot(record)) return;
    delete readSlot(record);  // a second WM_NCCREATE replaces the state rather than leak it
    // Ownership passes to the window only here; on the earlier exits the unique_ptr still frees
    // the state.
    writeSlot(record, state.release());
  });
}

void ControlState::detach(HWND window) {
  // Declared outside the locked body, so the state is destroyed after the lock is released.
  std::unique_ptr<ControlState> state;
  WindowAccess::with(window, [&](const WindowTable::Lock&, WindowRecord& record) {
    if (!hasSlot(record)) return;
    state.reset(readSlot(record));
    writeSlot(record, nullptr);
  });
}

}  // namespace win32posix
