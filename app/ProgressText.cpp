#include "app/ProgressText.h"

#include <cstdio>

namespace {

constexpr const char* units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
constexpr int unitCount = sizeof units / sizeof units[0];

// `bytes` in units of `unit` bytes (a power of two up to 2^60), to the
// nearest `parts`-th of one (parts at most 10), without overflow: the
// remainder times the parts, plus half a unit, stays below 2^64.
ULONGLONG roundedIn(ULONGLONG bytes, ULONGLONG unit, ULONGLONG parts) {
  return bytes / unit * parts + (bytes % unit * parts + unit / 2) / unit;
}

}  // namespace

std::string sizeText(ULONGLONG bytes) {
  char text[32];
  if (bytes < 1024) {
    std::snprintf(text, sizeof text, "%u bytes", static_cast<unsigned>(bytes));
    return text;
  }
  ULONGLONG unit = 1024;
  int index = 0;
  for (;; unit *= 1024, ++index) {
    const ULONGLONG tenths = roundedIn(bytes, unit, 10);
    if (tenths < 100) {
      std::snprintf(text, sizeof text, "%u.%u %s", static_cast<unsigned>(tenths / 10),
                    static_cast<unsigned>(tenths % 10), units[index]);
      return text;
    }
    const ULONGLONG whole = roundedIn(bytes, unit, 1);
    if (whole < 1024 || index + 1 == unitCount) {
      std::snprintf(text, sizeof text, "%llu %s", static_cast<unsigned long long>(whole), units[index]);
      return text;
    }
  }
}

std::string copyingText(ULONGLONG copied, ULONGLONG total) {
  // Below 2^57 bytes the product cannot overflow; beyond, the quotient is precise enough.
  const ULONGLONG percent =
      total == 0 ? 100 : (total < (1ull << 57) ? copied * 100 / total : copied / (total / 100));
  char text[64];
  std::snprintf(text, sizeof text, "Copying: %u%% of %s", static_cast<unsigned>(percent > 100 ? 100 : percent),
                sizeText(total).c_str());
  return text;
}
