// The status line's words for how far the copy of one large file is, how fast
// and how long, such as "Copying: 37% of 2.0 GiB, 210 MB/s, 6 s left".
#pragma once

#include <string>

#include "platform/win32.h"

// A size in the largest binary unit that keeps it at 1 or more: one decimal
// below 10 of the unit ("2.0 GiB", "9.5 MiB"), none from 10 up ("512 MiB",
// "900 KiB"); whole bytes below a KiB ("512 bytes"). Rounded to the nearest
// shown digit, and a rounding that reaches 1024 of a unit is shown as the next.
std::string sizeText(ULONGLONG bytes);

// A rate in decimal units, as disks and networks are sold: "850 kB/s",
// "210 MB/s", "1.2 GB/s"; one decimal below 10 of the unit.
std::string rateText(ULONGLONG bytesPerSecond);

// A span of whole seconds: "6 s", "2 min 5 s", "3 h 12 min".
std::string durationText(ULONGLONG seconds);

// The percentage is rounded down, so 100% means every byte is copied; an
// empty file is complete. With the milliseconds the copy has taken so far,
// the average rate and the time left at that rate follow (rounded up, so
// that "0 s left" is never shown while bytes remain); without any (0), or
// before a byte has gone, neither does.
std::string copyingText(ULONGLONG copied, ULONGLONG total, DWORD elapsed = 0);

// For a copy that tells nothing of its progress: its size, and once a second
// has gone, the time it has taken ("Copying 2.0 GiB, 12 s").
std::string copyingSizeText(ULONGLONG total, DWORD elapsed);

// Either text once Cancel was pressed: the job stops when the file is done,
// and the rest still says how long that will be.
std::string stoppingText(const std::string& copying);

// What the status line says the moment Cancel is pressed.
extern const char stoppingAfterThisFile[];
