/*
 * Checks, as exact strings, the progress wording for byte sizes, percentages, rates, durations and
 * a stopping job. Most rules are tables of inputs and expected texts, each run through one
 * parameterised test, so a new boundary needs just a new row. The tables for sizes, rates and
 * durations pin the pieces that reappear inside the longer copying lines, so a change in rounding
 * there shows up in several tests. The cases share no state and can run in any order.
 */
#include "app/ProgressText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SizeCase {
  ULONGLONG bytes;
  const char* text;
};

class SizeTextTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeTextTest, ShowsTheLargestFittingUnit) { EXPECT_EQ(sizeText(GetParam().bytes), GetParam().text); }

// Typed as ULONGLONG so that products such as 1024 * GiB are worked out in 64 bits; in int they
// would overflow.
constexpr ULONGLONG KiB = 1024;
constexpr ULONGLONG MiB = KiB * 1024;
constexpr ULONGLONG GiB = MiB * 1024;

// Rows sit in pairs on both sides of a rounding edge. 10 * KiB - 52 is 10188 bytes, 9.949 KiB, and
// keeps its decimal as 9.9; one byte more is 9.9502 and becomes 10. The unit is settled after
// rounding, or 1023.5 KiB would read 1024 KiB. The largest 64-bit value checks that rounding up
// does not wrap round to zero.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeTextTest,
    ::testing::Values(SizeCase{0, "0 bytes"}, SizeCase{1023, "1023 bytes"}, SizeCase{KiB, "1.0 KiB"},
                      SizeCase{KiB + KiB / 2, "1.5 KiB"}, SizeCase{10 * KiB - 52, "9.9 KiB"},
                      // 9.95 KiB and more round to ten, which shows no decimal.
                      SizeCase{10 * KiB - 51, "10 KiB"}, SizeCase{900 * KiB, "900 KiB"},
                      SizeCase{1023 * KiB + 511, "1023 KiB"},
                      // Rounded to 1024 KiB: shown as the next unit.
                      SizeCase{1023 * KiB + 512, "1.0 MiB"}, SizeCase{512 * MiB, "512 MiB"},
                      SizeCase{2 * GiB, "2.0 GiB"}, SizeCase{2 * GiB + 300 * MiB, "2.3 GiB"},
                      SizeCase{37 * GiB, "37 GiB"}, SizeCase{1024 * GiB, "1.0 TiB"},
                      SizeCase{~0ull, "16 EiB"}));

struct PercentCase {
  ULONGLONG copied;
  // May be zero, or less than copied; both are expected to read 100%.
  ULONGLONG total;
  const char* text;
};

class CopyingTextTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(CopyingTextTest, RoundsThePercentageDown) {
  EXPECT_EQ(copyingText(GetParam().copied, GetParam().total), GetParam().text);
}

// 800 MiB of 2048 MiB is 39.06%, shown as 39. In the last row copied * 100 does not fit in 64
// bits, so the percentage cannot be had by multiplying first.
INSTANTIATE_TEST_SUITE_P(
    Percentages, CopyingTextTest,
    ::testing::Values(PercentCase{0, 2 * GiB, "Copying: 0% of 2.0 GiB"},
                      PercentCase{800 * MiB, 2 * GiB, "Copying: 39% of 2.0 GiB"},
                      // One byte short is not done.
                      PercentCase{512 * MiB - 1, 512 * MiB, "Copying: 99% of 512 MiB"},
                      PercentCase{512 * MiB, 512 * MiB, "Copying: 100% of 512 MiB"},
                      PercentCase{0, 0, "Copying: 100% of 0 bytes"},
                      // A file that grew while it was copied.
                      PercentCase{3 * MiB, 2 * MiB, "Copying: 100% of 2.0 MiB"},
                      PercentCase{~0ull / 2, ~0ull, "Copying: 50% of 16 EiB"}));

struct RateCase {
  // Bytes per second.
  ULONGLONG rate;
  const char* text;
};

class RateTextTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateTextTest, ShowsDecimalUnits) { EXPECT_EQ(rateText(GetParam().rate), GetParam().text); }

// Rates step by 1000 where sizes step by 1024, but round alike: 9949 is 9.949 kB/s and shows 9.9,
// while 9950 shows 10.
INSTANTIATE_TEST_SUITE_P(Rates, RateTextTest,
                         ::testing::Values(RateCase{0, "0 bytes/s"}, RateCase{999, "999 bytes/s"},
                                           RateCase{1000, "1.0 kB/s"}, RateCase{9949, "9.9 kB/s"},
                                           RateCase{9950, "10 kB/s"}, RateCase{850000, "850 kB/s"},
                                           RateCase{999499, "999 kB/s"},
                                           // Rounded to 1000 kB/s: shown as the next unit.
                                           RateCase{999500, "1.0 MB/s"}, RateCase{210000000, "210 MB/s"},
                                           RateCase{1200000000, "1.2 GB/s"}, RateCase{~0ull, "18 EB/s"}));

struct DurationCase {
  ULONGLONG seconds;
  const char* text;
};

class DurationTextTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationTextTest, ShowsTheTwoLargestUnits) {
  EXPECT_EQ(durationText(GetParam().seconds), GetParam().text);
}

// From an hour on the seconds are dropped: 11520 s is 3 h and 720 s, so 3 h 12 min. A zero second
// unit is still written, as in 1 min 0 s.
INSTANTIATE_TEST_SUITE_P(Durations, DurationTextTest,
                         ::testing::Values(DurationCase{0, "0 s"}, DurationCase{59, "59 s"},
                                           DurationCase{60, "1 min 0 s"}, DurationCase{125, "2 min 5 s"},
                                           DurationCase{3599, "59 min 59 s"}, DurationCase{3600, "1 h 0 min"},
                                           DurationCase{11520, "3 h 12 min"}));

struct TimedCase {
  ULONGLONG copied;
  ULONGLONG total;
  // Milliseconds since the copy began; zero must not end in a division by zero.
  DWORD elapsed;
  const char* text;
};

class TimedCopyingTextTest : public ::testing::TestWithParam<TimedCase> {};

TEST_P(TimedCopyingTextTest, AddsTheRateAndTheTimeLeft) {
  EXPECT_EQ(copyingText(GetParam().copied, GetParam().total, GetParam().elapsed), GetParam().text);
}

// The time left comes from the unrounded rate. In the last row 10 MiB in 10 s is 1 MiB/s, so the
// 1014 MiB left take 1014 s, 16 min 54 s; the displayed 1.0 MB/s would give over 17 min.
INSTANTIATE_TEST_SUITE_P(
    Timed, TimedCopyingTextTest,
    ::testing::Values(
        // 800 MB in 4 s of 2 GiB: 200 MB/s, and the 1,347,483,648 bytes left take 6.7 s.
        TimedCase{800000000, 2 * GiB, 4000, "Copying: 37% of 2.0 GiB, 200 MB/s, 7 s left"},
        // Before a byte has gone, or at no time at all, there is no rate to tell.
        TimedCase{0, 2 * GiB, 500, "Copying: 0% of 2.0 GiB"},
        TimedCase{800000000, 2 * GiB, 0, "Copying: 37% of 2.0 GiB"},
        // The last bytes: left is rounded up, never "0 s left" while some remain.
        TimedCase{2 * GiB - 1, 2 * GiB, 10000, "Copying: 99% of 2.0 GiB, 215 MB/s, 1 s left"},
        // Done: nothing is left to wait for.
        TimedCase{512 * MiB, 512 * MiB, 2000, "Copying: 100% of 512 MiB, 268 MB/s"},
        // A slow copy of a large file, past the minute.
        TimedCase{10 * MiB, 1 * GiB, 10000, "Copying: 0% of 1.0 GiB, 1.0 MB/s, 16 min 54 s left"}));

// Time taken is not rounded up as time left is: 12400 ms reads 12 s, not 13 s. Below 1000 ms it is
// left out, so 0 s never appears.
TEST(SilentCopyText, ShowsTheSizeAndOnceASecondHasGoneTheTimeTaken) {
  EXPECT_EQ(copyingSizeText(2 * GiB, 0), "Copying 2.0 GiB");
  EXPECT_EQ(copyingSizeText(2 * GiB, 999), "Copying 2.0 GiB");
  EXPECT_EQ(copyingSizeText(2 * GiB, 12400), "Copying 2.0 GiB, 12 s");
  EXPECT_EQ(copyingSizeText(512 * MiB, 61000), "Copying 512 MiB, 1 min 1 s");
}

TEST(StoppingText, SaysTheJobStopsAndKeepsHowFarTheFileIs) {
  // Wrapped in std::string so that the characters are compared; EXPECT_EQ on two char pointers
  // compares addresses. The three escaped bytes are a UTF-8 ellipsis.
  EXPECT_EQ(std::string(stoppingAfterThisFile), "Stopping after this file\xE2\x80\xA6");
  // The opening word goes, with its colon if there is one, and the rest is kept unchanged, so both
  // forms of copying line must be accepted.
  EXPECT_EQ(stoppingText("Copying: 37% of 2.0 GiB, 200 MB/s, 7 s left"),
            "Stopping after this file\xE2\x80\xA6 37% of 2.0 GiB, 200 MB/s, 7 s left");
  EXPECT_EQ(stoppingText("Copying 2.0 GiB, 12 s"), "Stopping after this file\xE2\x80\xA6 2.0 GiB, 12 s");
}

}  // namespace
