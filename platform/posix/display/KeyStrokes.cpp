/*
 * Turns one input event into the messages a keyboard would have caused. A key, or a character the
 * US layout can type, becomes presses and releases of the modifiers and the key, with scan codes
 * in lParam. Other characters become WM_CHAR messages, one for each UTF-8 byte. The messages name
 * no window, and mouse or wheel events give an empty list.
 */
#include "platform/posix/display/KeyStrokes.h"

#include <cstring>

namespace win32posix {
namespace {

// lParam bits of a key message.
constexpr LPARAM extendedKey = 1 << 24;
constexpr LPARAM altContext = 1 << 29;
constexpr LPARAM wasDown = 1 << 30;
// Built from an unsigned 1, as bit 31 does not fit a signed int.
constexpr LPARAM released = static_cast<LPARAM>(1u << 31);

struct Key {
  int virtualKey;
  bool shift;
};

// The US layout: which key, with or without Shift, types an ASCII character.
bool keyFor(char c, Key* key) {
  static const char shiftedDigits[] = ")!@#$%^&*(";
  // These two strings and punctuationKeys run in parallel, so an entry must be added to all three
  // at the same place: '/' and '?' both sit at index 5 and give 0xBF.
  static const char plain[] = ";=,-./`[\\]'";
  static const char shifted[] = ":+<_>?~{|}\"";
  static const int punctuationKeys[] = {0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE};
  auto found = [key](int virtualKey, bool shift) {
    *key = Key{virtualKey, shift};
    return true;
  };
  if (c >= 'a' && c <= 'z') return found(c - 'a' + 'A', false);
  if (c >= 'A' && c <= 'Z') return found(c, true);
  if (c >= '0' && c <= '9') return found(c, false);
  if (c == ' ') return found(VK_SPACE, false);
  // strchr also matches the terminating zero, so without this line a NUL would be found at the end
  // of shiftedDigits.
  if (c == '\0') return false;
  // The index is the digit itself: '#' is at 3, so it is Shift with the 3 key.
  if (const char* at = std::strchr(shiftedDigits, c)) return found('0' + static_cast<int>(at - shiftedDigits), true);
  if (const char* at = std::strchr(plain, c)) return found(punctuationKeys[at - plain], false);
  if (const char* at = std::strchr(shifted, c)) return found(punctuationKeys[at - shifted], true);
  return false;
}

// The set-1 scan code a PC keyboard sends, and whether the key is an extended one.
LPARAM scanBits(int virtualKey) {
  // Scan codes run consecutively along a keyboard row, so a letter's code is its row's start plus
  // its index: S is 0x1E + 1 = 0x1F.
  static const char rows[][11] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const int rowStarts[] = {0x10, 0x1E, 0x2C};
  int scan = 0;
  bool extended = false;
  switch (virtualKey) {
    case VK_ESCAPE: scan = 0x01; break;
    case VK_BACK: scan = 0x0E; break;
    case VK_TAB: scan = 0x0F; break;
    case VK_RETURN: scan = 0x1C; break;
    case VK_CONTROL: scan = 0x1D; break;
    case VK_SHIFT: scan = 0x2A; break;
    case VK_MENU: scan = 0x38; break;
    case VK_SPACE: scan = 0x39; break;
    case VK_HOME: scan = 0x47; extended = true; break;
    case VK_UP: scan = 0x48; extended = true; break;
    case VK_PRIOR: scan = 0x49; extended = true; break;
    case VK_LEFT: scan = 0x4B; extended = true; break;
    case VK_RIGHT: scan = 0x4D; extended = true; break;
    case VK_END: scan = 0x4F; extended = true; break;
    case VK_DOWN: scan = 0x50; extended = true; break;
    case VK_NEXT: scan = 0x51; extended = true; break;
    case VK_INSERT: scan = 0x52; extended = true; break;
    case VK_DELETE: scan = 0x53; extended = true; break;
    default:
      // The digit row starts at 1, so 5 gives 0x06, and 0 follows 9 at 0x0B.
      if (virtualKey >= '1' && virtualKey <= '9') scan = 0x02 + virtualKey - '1';
      if (virtualKey == '0') scan = 0x0B;
      for (int r = 0; r < 3; ++r) {
        if (const char* at = std::strchr(rows[r], virtualKey); at != nullptr && virtualKey != 0) {
          scan = rowStarts[r] + static_cast<int>(at - rows[r]);
        }
      }
      break;
  }
  return (static_cast<LPARAM>(scan) << 16) | (extended ? extendedKey : 0);
}

// Collects the messages in the order of the calls; whether Alt is held is fixed at construction
// and selects the WM_SYSKEY variants.
class Strokes {
 public:
  explicit Strokes(bool withAlt) : alt(withAlt) {}

  void down(int virtualKey) {
    UINT message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    // The low word is a repeat count of 1. Q with Alt held gives 0x20100001: scan code 0x10, the
    // Alt context bit and the count.
    add(message, virtualKey, 1 | scanBits(virtualKey) | (alt ? altContext : 0));
  }
  void up(int virtualKey) {
    // Alt itself comes up as a plain key, as a keyboard reports it.
    bool system = alt && virtualKey != VK_MENU;
    UINT message = system ? WM_SYSKEYUP : WM_KEYUP;
    // A release also reports the key as previously down, so Q without Alt gives 0xC0100001.
    add(message, virtualKey, 1 | scanBits(virtualKey) | (system ? altContext : 0) | wasDown | released);
  }
  void character(unsigned char byte) { add(WM_CHAR, byte, 1); }

  std::vector<MSG> messages;

 private:
  void add(UINT message, WPARAM wParam, LPARAM lParam) {
    messages.push_back(MSG{nullptr, message, wParam, lParam, 0, {0, 0}});
  }
  bool alt;
};

// Presses the modifiers, then the key, and lets go in the reverse order.
std::vector<MSG> press(int virtualKey, bool shift, bool control, bool alt) {
  Strokes strokes(alt);
  if (alt) strokes.down(VK_MENU);
  if (control) strokes.down(VK_CONTROL);
  if (shift) strokes.down(VK_SHIFT);
  strokes.down(virtualKey);
  strokes.up(virtualKey);
  if (shift) strokes.up(VK_SHIFT);
  if (control) strokes.up(VK_CONTROL);
  if (alt) strokes.up(VK_MENU);
  return strokes.messages;
}

}  // namespace

std::vector<MSG> KeyStrokes::of(const InputEvent& event) {
  if (event.type == InputEvent::Type::key) {
    return press(event.virtualKey, event.shift, event.control, event.alt);
  }
  if (event.type != InputEvent::Type::character || event.character.empty()) return {};
  Key key{};
  if (event.character.size() == 1 && keyFor(event.character[0], &key)) {
    // Shift is pressed if either the layout or the event calls for it, so '!' brings its own.
    return press(key.virtualKey, key.shift || event.shift, event.control, event.alt);
  }
  Strokes strokes(false);
  // Modifiers are not applied on this path. The cast keeps bytes from 0x80 up from being
  // sign-extended in wParam; a two-byte character gives two messages.
  for (char byte : event.character) strokes.character(static_cast<unsigned char>(byte));
  return strokes.messages;
}

}  // namespace win32posix
