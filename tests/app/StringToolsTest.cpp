/*
 * Checks two text helpers: a table of cases drives replaceAll through one parameterised test, and
 * direct calls show what formatString makes of printf-style formats and where it cuts long output.
 */
#include "app/StringTools.h"

#include <gtest/gtest.h>

namespace {

struct ReplaceCase {
  const char* subject;
  const char* from;
  const char* to;
  const char* expected;
};

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, ReplacesEveryOccurrenceOnce) {
  const ReplaceCase& c = GetParam();
  EXPECT_EQ(replaceAll(c.subject, c.from, c.to), c.expected);
}

// Matches are taken from the left without overlap: in "aaa", "aa" matches at 0 and the search goes
// on at 2, so the last letter stays and "ba" results. An empty `from` leaves the subject
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTest,
    ::testing::Values(ReplaceCase{"a\\b\\c.txt", "\\", ".", "a.b.c.txt"},
                      ReplaceCase{"a\\b.txt", "\\", "", "ab.txt"},
                      ReplaceCase{"a\\b.txt", "\\", "-\\-", "a-\\-b.txt"},
                      // inserted text that holds `from` is not searched again
                      ReplaceCase{"a\\b", "\\", "\\\\", "a\\\\b"},
                      ReplaceCase{"-/-", "/", "\\", "-\\-"},
                      ReplaceCase{"aaaa", "aa", "b", "bb"},
                      ReplaceCase{"aaa", "aa", "b", "ba"},
                      ReplaceCase{"Abc", "a", "x", "Abc"},
                      ReplaceCase{"", "\\", ".", ""},
                      ReplaceCase{"unchanged", "", "x", "unchanged"},
                      ReplaceCase{"\\\\", "\\", ".", ".."},
                      ReplaceCase{"end\\", "\\", "/", "end/"}));

TEST(FormatStringTest, FormatsTheCaption) {
  EXPECT_EQ(formatString("Kelvane (%d/%d)", 1, 3), "Kelvane (1/3)");
  EXPECT_EQ(formatString("Kelvane (%d/%d)", 12345, 2147483647), "Kelvane (12345/2147483647)");
  // The width of 5 counts the point and the decimal, so 2.5 gets two leading zeros.
  EXPECT_EQ(formatString("%s-%c-%05.1f", "x", 'y', 2.5), "x-y-002.5");
  EXPECT_EQ(formatString("%s", ""), "");
}

TEST(FormatStringTest, CutsLongOutputTo1023Characters) {
  std::string long1023(1023, 'x');
  std::string long5000(5000, 'y');
  EXPECT_EQ(formatString("%s", long1023.c_str()), long1023);
  EXPECT_EQ(formatString("%s", long5000.c_str()), std::string(1023, 'y'));
  // The text before the number already fills the 1023 characters, so the 7 is dropped.
  EXPECT_EQ(formatString("%s%d", long1023.c_str(), 7), long1023);
}

}  // namespace
