// A copy's time of last write as the destination keeps it: exact on most
// file systems, cut to steps of its own on FAT and exFAT, which must still
// count as the source's time, while a time in finer steps is another file's.
#include <gtest/gtest.h>

#include "app/FileStamp.h"

namespace {

FILETIME at(ULONGLONG ticks) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

constexpr ULONGLONG second = 10000000ULL;
// 2026-12-19 05:46:42.6736207 in 100 ns ticks since 1601, as a source on ext4 has it.
constexpr ULONGLONG source = 134105896026736207ULL;
constexpr ULONGLONG wholeSecond = source - source % second;

TEST(WriteTimeKept, TheSourcesTimeAsEachFileSystemKeepsIt) {
  struct Case {
    const char* what;
    ULONGLONG copy;
    bool kept;
  };
  const Case cases[] = {
      {"the same time", source, true},
      {"cut to whole seconds (exFAT through FUSE)", wholeSecond, true},
      {"cut to 10 ms (exFAT)", source - source % 100000, true},
      {"rounded up to the next even second (FAT)", wholeSecond + 2 * second - (wholeSecond / second % 2) * second,
       true},
      {"another time in 100 ns steps", source + 1, false},
      {"a whole second two seconds away", wholeSecond - 2 * second, false},
      {"a day before", wholeSecond - 86400 * second, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keepsWriteTimeOf(at(c.copy), at(source)), c.kept) << c.what;
  }
}

}  // namespace
