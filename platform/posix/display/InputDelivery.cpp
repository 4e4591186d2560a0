#include "platform/posix/display/InputDelivery.h"

#include "platform/posix/display/KeyStrokes.h"
#include "platform/posix/user32/windows/WindowTableChanges.h"
#include "platform/posix/user32/messages/MessageQueue.h"
#include "platform/posix/user32/windows/WindowTable.h"

namespace win32posix {
namespace {

struct Target {
  HWND window = nullptr;
  std::shared_ptr<MessageQueue> queue;
};

// The top visible window, the WS_EX_TOPMOST ones before the others, as they are drawn.
const WindowRecord* topWindow(const WindowTable::Lock& lock) {
  const WindowRecord* desktop = WindowTable::find(lock, WindowTable::desktop());
  const WindowRecord* top = nullptr;
  for (HWND handle : desktop->children) {
    const WindowRecord* record = WindowTable::find(lock, handle);
    if (record == nullptr || !record->isVisible() || record->destroying || record->queue == nullptr) continue;
    if ((record->exStyle & WS_EX_TOPMOST) != 0) return record;
    if (top == nullptr) top = record;
  }
  return top;
}

bool alive(const WindowTable::Lock& lock, HWND window) {
  return window != nullptr && WindowTable::find(lock, window) != nullptr;
}

// The focus of the top window's thread, else its active window, else the top window itself.
Target keyboardTarget() {
  WindowTableChanges::Reading reading;
  WindowTable::Lock lock;
  const WindowRecord* top = topWindow(lock);
  if (top == nullptr) return Target{};
  Target target{top->handle, top->queue};
  HWND focus = top->queue->focusWindow();
  HWND active = top->queue->activeWindow();
  if (alive(lock, focus)) {
    target.window = focus;
  } else if (alive(lock, active)) {
    target.window = active;
  }
  return target;
}

LPARAM clientPoint(POINT origin, POINT at) {
  return MAKELPARAM(static_cast<WORD>(at.x - origin.x), static_cast<WORD>(at.y - origin.y));
}

}  // namespace

HWND InputDelivery::keyTarget() { return keyboardTarget().window; }

// The keys go to the top window's thread without a window: its queue hands
// each to the focus window of the moment it is read.
void InputDelivery::key(const InputEvent& event) {
  Target target = keyboardTarget();
  if (target.window == nullptr) return;
  for (MSG message : KeyStrokes::of(event)) {
    message.hwnd = nullptr;
    target.queue->post(message, true);
  }
}

// The point is in screen coordinates, as WM_MOUSEWHEEL has it.
void InputDelivery::wheel(const PointerInput& input, int notches, const InputEvent& modifiers) {
  if (input.window == nullptr || !input.enabled || notches == 0) return;
  WORD keys = static_cast<WORD>((modifiers.shift ? MK_SHIFT : 0) | (modifiers.control ? MK_CONTROL : 0));
  auto delta = static_cast<WORD>(static_cast<short>(notches * WHEEL_DELTA));
  PostMessageA(input.window, WM_MOUSEWHEEL, MAKEWPARAM(keys, delta),
               MAKELPARAM(static_cast<WORD>(input.at.x), static_cast<WORD>(input.at.y)));
}

void InputDelivery::pointer(const PointerInput& input) {
  if (input.pressed) {
    pressed = nullptr;
    // A disabled window, or one in a disabled window, takes no clicks.
    if (input.window == nullptr || !input.enabled) return;
    pressed = input.window;
    pressedOrigin = input.clientOrigin;
    pressedCloseBox = input.closeBox;
    if (!pressedCloseBox) PostMessageA(pressed, WM_LBUTTONDOWN, MK_LBUTTON, clientPoint(pressedOrigin, input.at));
    return;
  }
  if (pressed == nullptr) return;
  HWND window = pressed;
  pressed = nullptr;
  if (pressedCloseBox) {
    // The close box acts when the button comes up on it, as a button does.
    if (input.closeBox && input.window == window) PostMessageA(window, WM_CLOSE, 0, 0);
    return;
  }
  PostMessageA(window, WM_LBUTTONUP, 0, clientPoint(pressedOrigin, input.at));
}

}  // namespace win32posix
