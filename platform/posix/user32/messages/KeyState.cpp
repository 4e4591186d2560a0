// GetKeyState, GetKeyboardState and SetKeyboardState: the keys of the
// thread's input as it has read them (the high bit of a key's byte: down).
// Toggle states (Caps Lock and the like) are not kept.
#include "platform/posix/user32/messages/ThreadQueues.h"

SHORT WINAPI GetKeyState(int virtualKey) {
  return win32posix::ThreadQueues::current()->isKeyDown(virtualKey & 0xFF) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL WINAPI GetKeyboardState(BYTE* keyState) {
  if (keyState == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<win32posix::MessageQueue> queue = win32posix::ThreadQueues::current();
  for (int key = 0; key < 256; ++key) keyState[key] = queue->isKeyDown(key) ? 0x80 : 0;
  return TRUE;
}

BOOL WINAPI SetKeyboardState(BYTE* keyState) {
  if (keyState == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<win32posix::MessageQueue> queue = win32posix::ThreadQueues::current();
  for (int key = 0; key < 256; ++key) queue->setKeyDown(key, (keyState[key] & 0x80) != 0);
  return TRUE;
}
