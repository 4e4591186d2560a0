// TranslateMessage: a key press that makes a character posts WM_CHAR (or
// WM_SYSCHAR with Alt), by the US keyboard layout and the Shift and Control
// keys as the thread has read them from its input.

#include "platform/posix/user32/messages/ThreadQueues.h"

namespace win32posix {
namespace {

struct ShiftedPair {
  int virtualKey;
  char plain;
  char shifted;
};

const ShiftedPair punctuation[] = {
    {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'},  {0xBD, '-', '_'},
    {0xBE, '.', '>'}, {0xBF, '/', '?'}, {0xC0, '`', '~'},  {0xDB, '[', '{'},
    {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
};

const char numpadOperators[] = "*+\0-./";  // VK_MULTIPLY .. VK_DIVIDE; 0x6C makes none

// 0 when the key makes no character.
int characterOf(int key, bool shift, bool control) {
  if (key >= 'A' && key <= 'Z') return control ? key - 'A' + 1 : (shift ? key : key - 'A' + 'a');
  if (control) {
    if (key == VK_RETURN) return '\n';
    if (key == VK_BACK) return 0x7F;
    return key == VK_ESCAPE ? 0x1B : 0;
  }
  if (key >= '0' && key <= '9') return shift ? ")!@#$%^&*("[key - '0'] : key;
  if (key >= 0x60 && key <= 0x69) return '0' + (key - 0x60);
  if (key >= 0x6A && key <= 0x6F) return numpadOperators[key - 0x6A];
  switch (key) {
    case VK_SPACE:
      return ' ';
    case VK_RETURN:
      return '\r';
    case VK_ESCAPE:
      return 0x1B;
    case VK_BACK:
      return 0x08;
    case VK_TAB:
      return '\t';
    default:
      break;
  }
  for (const ShiftedPair& pair : punctuation) {
    if (pair.virtualKey == key) return shift ? pair.shifted : pair.plain;
  }
  return 0;
}

}  // namespace
}  // namespace win32posix

BOOL WINAPI TranslateMessage(const MSG* message) {
  if (message == nullptr) return FALSE;
  UINT kind = message->message;
  if (kind == WM_KEYUP || kind == WM_SYSKEYUP) return TRUE;
  if (kind != WM_KEYDOWN && kind != WM_SYSKEYDOWN) return FALSE;
  std::shared_ptr<win32posix::MessageQueue> queue = win32posix::ThreadQueues::current();
  int key = static_cast<int>(message->wParam & 0xFF);
  int character = win32posix::characterOf(key, queue->isKeyDown(VK_SHIFT), queue->isKeyDown(VK_CONTROL));
  if (character != 0) {
    UINT charMessage = kind == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    PostMessageA(message->hwnd, charMessage, static_cast<WPARAM>(static_cast<unsigned char>(character)),
                 message->lParam);
  }
  return TRUE;
}
