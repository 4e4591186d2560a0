/*
 * Turns byte counts and milliseconds into the status line's wording, in integer arithmetic and
 * with no state kept between calls. copyingText puts the line together from left to right out of
 * sizeText, rateText and durationText, and returns early as soon as the next part has no
 * meaningful value. copyingSizeText is the shorter form without a percentage. stoppingText edits
 * the finished text of either, so both must go on starting with one word and a space.
 */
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
    // Tenths are tried first and decide the form: 10200 bytes round to 100 tenths of a KiB, so
    // they are shown as "10 KiB" and not as "10.0 KiB".
    const ULONGLONG tenths = roundedIn(bytes, unit, 10);
    if (tenths < 100) {
      std::snprintf(text, sizeof text, "%u.%u %s", static_cast<unsigned>(tenths / 10),
                    static_cast<unsigned>(tenths % 10), units[index]);
      return text;
    }
    const ULONGLONG whole = roundedIn(bytes, unit, 1);
    // 1048575 bytes round to 1024 KiB, so the loop goes on and shows "1.0 MiB". The last unit is
    // taken whatever the number, which keeps the index inside the table.
    if (whole < 1024 || index + 1 == unitCount) {
      std::snprintf(text, sizeof text, "%llu %s", static_cast<unsigned long long>(whole), units[index]);
      return text;
    }
  }
}

std::string rateText(ULONGLONG bytesPerSecond) {
  static constexpr const char* rates[] = {"kB/s", "MB/s", "GB/s", "TB/s", "PB/s", "EB/s"};
  char text[32];
  if (bytesPerSecond < 1000) {
    std::snprintf(text, sizeof text, "%u bytes/s", static_cast<unsigned>(bytesPerSecond));
    return text;
  }
  ULONGLONG unit = 1000;
  for (int index = 0;; unit *= 1000, ++index) {
    // The units here are powers of 1000, not of two, yet roundedIn still cannot overflow: at 10^18
    // its sum stays below 1.05 * 10^19, under 2^64.
    const ULONGLONG tenths = roundedIn(bytesPerSecond, unit, 10);
    if (tenths < 100) {
      std::snprintf(text, sizeof text, "%u.%u %s", static_cast<unsigned>(tenths / 10),
                    static_cast<unsigned>(tenths % 10), rates[index]);
      return text;
    }
    const ULONGLONG whole = roundedIn(bytesPerSecond, unit, 1);
    if (whole < 1000 || index + 1 == 6) {
      std::snprintf(text, sizeof text, "%llu %s", static_cast<unsigned long long>(whole), rates[index]);
      return text;
    }
  }
}

std::string durationText(ULONGLONG seconds) {
  char text[48];
  if (seconds < 60) {
    std::snprintf(text, sizeof text, "%u s", static_cast<unsigned>(seconds));
  } else if (seconds < 3600) {
    std::snprintf(text, sizeof text, "%u min %u s", static_cast<unsigned>(seconds / 60),
                  static_cast<unsigned>(seconds % 60));
  } else {
    // Seconds are dropped, not rounded: 11549 s is "3 h 12 min", though 29 s remain.
    std::snprintf(text, sizeof text, "%llu h %u min", static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned>(seconds % 3600 / 60));
  }
  return text;
}

const char stoppingAfterThisFile[] = "Stopping after this file\xE2\x80\xA6";

std::string stoppingText(const std::string& copying) {
  // "Copying: 37% of ..." and "Copying 2.0 GiB, ..." alike lose their first word.
  std::size_t rest = copying.find(' ');
  // Without a space nothing is kept; npos + 1 would wrap to 0 and keep the whole text.
  rest = rest == std::string::npos ? copying.size() : rest + 1;
  return std::string(stoppingAfterThisFile) + " " + copying.substr(rest);
}

std::string copyingSizeText(ULONGLONG total, DWORD elapsed) {
  std::string text = "Copying " + sizeText(total);
  // Under a second the division would give "0 s", so the time is left out.
  if (elapsed >= 1000) text += ", " + durationText(elapsed / 1000);
  return text;
}

std::string copyingText(ULONGLONG copied, ULONGLONG total, DWORD elapsed) {
  // Below 2^57 bytes the product cannot overflow; beyond, the quotient is precise enough.
  const ULONGLONG percent =
      total == 0 ? 100 : (total < (1ull << 57) ? copied * 100 / total : copied / (total / 100));
  char text[64];
  std::snprintf(text, sizeof text, "Copying: %u%% of %s", static_cast<unsigned>(percent > 100 ? 100 : percent),
                sizeText(total).c_str());
  std::string line = text;
  if (elapsed == 0 || copied == 0) return line;
  // Bytes a second over the whole copy so far: steadier than the last step's.
  const ULONGLONG rate = copied < (1ull << 53) ? copied * 1000 / elapsed : copied / elapsed * 1000;
  // Less than a byte a second comes out as 0, which must not reach the division by the rate below.
  if (rate == 0) return line;
  line += ", " + rateText(rate);
  if (copied >= total) return line;
  const ULONGLONG left = total - copied;
  // A remainder adds one second: 1000 bytes left at 300 a second make 3 + 1 = 4 s.
  line += ", " + durationText(left / rate + (left % rate != 0)) + " left";
  return line;
}
