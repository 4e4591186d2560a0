// One thing the user did, as a back end decoded it from its device. Keys and
// characters go to InputDelivery as they are; a click or a turn of the wheel
// names a cell of the back end's own grid, and the back end makes
// PointerInput of it, as only it knows what it drew there.
#pragma once

#include <string>

namespace win32posix {

struct InputEvent {
  enum class Type { key, character, mouse, wheel };

  Type type = Type::key;
  int virtualKey = 0;       // key: VK_...
  std::string character;    // character: one character's UTF-8 bytes
  bool shift = false;
  bool control = false;
  bool alt = false;
  int column = 0;           // mouse, wheel: the cell, from 0
  int row = 0;
  bool pressed = false;     // mouse: the left button went down (else up)
  int notches = 0;          // wheel: turned away from the user (up) when positive

  bool operator==(const InputEvent& other) const {
    return type == other.type && virtualKey == other.virtualKey && character == other.character &&
           shift == other.shift && control == other.control && alt == other.alt && column == other.column &&
           row == other.row && pressed == other.pressed && notches == other.notches;
  }
};

}  // namespace win32posix
