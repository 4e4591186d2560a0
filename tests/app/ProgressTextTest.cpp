#include "app/ProgressText.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
  ULONGLONG bytes;
  const char* text;
};

class SizeTextTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeTextTest, ShowsTheLargestFittingUnit) { EXPECT_EQ(sizeText(GetParam().bytes), GetParam().text); }

constexpr ULONGLONG KiB = 1024;
constexpr ULONGLONG MiB = KiB * 1024;
constexpr ULONGLONG GiB = MiB * 1024;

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
  ULONGLONG total;
  const char* text;
};

class CopyingTextTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(CopyingTextTest, RoundsThePercentageDown) {
  EXPECT_EQ(copyingText(GetParam().copied, GetParam().total), GetParam().text);
}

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

}  // namespace
