// Dialog units to pixels. Windows derives the base units from the dialog's
// font; the headless display has no fonts, so every dialog uses one fixed
// pair: a character cell of 8 x 16 pixels, which is 4 x 8 dialog units. A
// dialog unit is therefore 2 pixels either way, and the terminal back end's
// character cell (4 x 8 dialog units) is exactly one base character.
#pragma once

#include "platform/win32.h"

namespace win32posix {

class DialogUnits {
 public:
  static constexpr int baseX = 8;   // pixels per average character width; 4 dialog units
  static constexpr int baseY = 16;  // pixels per character height; 8 dialog units

  static int toPixelsX(int units) { return scaled(units, baseX, 4); }
  static int toPixelsY(int units) { return scaled(units, baseY, 8); }

 private:
  // MulDiv's rounding: to the nearest, halves away from zero.
  static int scaled(int value, int numerator, int denominator) {
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
  }
};

}  // namespace win32posix
