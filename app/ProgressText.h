// The status line's words for how far the copy of one large file is, such as
// "Copying: 37% of 2.0 GiB".
#pragma once

#include <string>

#include "platform/win32.h"

// A size in the largest binary unit that keeps it at 1 or more: one decimal
// below 10 of the unit ("2.0 GiB", "9.5 MiB"), none from 10 up ("512 MiB",
// "900 KiB"); whole bytes below a KiB ("512 bytes"). Rounded to the nearest
// shown digit, and a rounding that reaches 1024 of a unit is shown as the next.
std::string sizeText(ULONGLONG bytes);

// The percentage is rounded down, so 100% means every byte is copied; an
// empty file is complete.
std::string copyingText(ULONGLONG copied, ULONGLONG total);
