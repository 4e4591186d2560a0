// GetLocalTime: the wall clock in the process's own time zone, the one the C
// library's localtime uses, with the day of the week and milliseconds.
#include <gtest/gtest.h>

#include <ctime>
#include <tuple>

#include "platform/win32.h"

namespace {

using Moment = std::tuple<int, int, int, int, int, int>;

Moment fromC(std::time_t when) {
  const std::tm local = *std::localtime(&when);
  return Moment{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

TEST(GetLocalTime, IsTheLocalWallClock) {
  const std::time_t before = std::time(nullptr);
  SYSTEMTIME now;
  GetLocalTime(&now);
  const std::time_t after = std::time(nullptr);
  const Moment got{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
  EXPECT_LE(fromC(before), got);
  EXPECT_LE(got, fromC(after));
  EXPECT_LT(now.wMilliseconds, 1000);
  const std::tm local = *std::localtime(&before);
  if (fromC(before) == fromC(after)) {
    EXPECT_EQ(now.wDayOfWeek, local.tm_wday);
  }
}

}  // namespace
