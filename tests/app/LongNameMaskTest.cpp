// The mask rule that LongNameMask.h writes down, case by case.
#include "app/LongNameMask.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase {
  const char* mask;
  const char* name;
  bool matches;
};

class LongNameMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(LongNameMask, MatchesAsWin32Does) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(longNameMatches(c.mask, c.name), c.matches) << c.mask << " against " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LongNameMask,
    ::testing::Values(
        // The long name is what counts: a short name's extension does not.
        MaskCase{"*.htm", "page.html", false}, MaskCase{"*.htm", "page.htm", true},
        MaskCase{"*.html", "page.html", true}, MaskCase{"*.HTM", "Page.Htm", true},
        // Case of ASCII letters only.
        MaskCase{"ABC.TXT", "abc.txt", true}, MaskCase{"\xC3\x89*", "\xC3\x89t\xC3\xA9", true},
        MaskCase{"\xC3\x89*", "\xC3\xA9t\xC3\xA9", false},
        // "*": any run, none, dots included.
        MaskCase{"*", "x.y.z", true}, MaskCase{"a*", "a", true}, MaskCase{"*.z", "x.y.z", true},
        MaskCase{"x*z", "x.y.z", true}, MaskCase{"*b*", "abc", true}, MaskCase{"*b*", "ac", false},
        MaskCase{"*.txt", "txt", false}, MaskCase{"*.txt", "a.txt.bak", false},
        MaskCase{"a*b*c", "aXbYbZc", true}, MaskCase{"a*b*c", "aXbYbZ", false},
        // "?": exactly one character, a whole UTF-8 sequence.
        MaskCase{"a?c", "abc", true}, MaskCase{"a?c", "ac", false}, MaskCase{"a?c", "abbc", false},
        MaskCase{"b?txt", "b.TXT", true}, MaskCase{"?", "\xC3\xA9", true}, MaskCase{"??", "\xC3\xA9", false},
        // A final ".*" also matches at the name's end.
        MaskCase{"*.*", "noext", true}, MaskCase{"*.*", "a.b", true}, MaskCase{"*.*", ".hidden", true},
        MaskCase{"noext.*", "noext", true}, MaskCase{"noext.*", "noext.txt", true},
        MaskCase{"noext.*", "noextra", false}, MaskCase{"x.*", "x.y.z", true},
        // A trailing "." matches names without an extension.
        MaskCase{"*.", "noext", true}, MaskCase{"*.", "a.txt", false}, MaskCase{"*.", "x.y.z", false},
        MaskCase{"a*.", "abc", true}, MaskCase{"a*.", "a.b.c", false}, MaskCase{"?.", "a", true},
        MaskCase{"?.", "a.", false}, MaskCase{"abc.txt.", "abc.txt", true}, MaskCase{"abc.txt..", "abc.txt", true},
        MaskCase{"abc.", "abc", true}, MaskCase{"abc.", "abc.txt", false}, MaskCase{"*.txt.", "a.txt", true},
        // Nothing but what is spelt.
        MaskCase{"abc", "abcd", false}, MaskCase{"abc", "ab", false}, MaskCase{"", "a", false}));

}  // namespace
