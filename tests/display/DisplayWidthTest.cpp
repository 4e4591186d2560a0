// How many cells the terminal gives a character, and how much of a text
// fits in so many cells.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/DisplayWidth.h"

using win32posix::DisplayWidth;

// Code points are measured one by one, without their neighbours: U+2764 counts 1 here, and U+FE0F,
// which may follow it, counts 0 by itself.
TEST(DisplayWidth, WideCharactersTakeTwoCellsMarksNone) {
  struct Case {
    char32_t c;
    int cells;
    const char* what;
  };
  const Case cases[] = {
      {U'a', 1, "ASCII"},
      {U'\u00E9', 1, "a precomposed Latin letter"},
      {U'\u0416', 1, "Cyrillic"},
      {U'\u2026', 1, "the ellipsis"},
      {U'\u2500', 1, "a box-drawing line"},
      {U'\u0301', 0, "a combining acute accent"},
      {U'\u20DD', 0, "an enclosing circle"},
      {U'\u200B', 0, "a zero-width space"},
      {U'\u200D', 0, "the zero-width joiner"},
      {U'\uFE0F', 0, "an emoji variation selector"},
      {U'\u1161', 0, "a Hangul vowel that joins its consonant"},
      {U'\u1100', 2, "a Hangul leading consonant"},
      {U'\uAC00', 2, "a Hangul syllable"},
      {U'\u3042', 2, "Hiragana"},
      {U'\u30AB', 2, "Katakana"},
      {U'\u4E2D', 2, "a CJK ideograph"},
      {U'\u3000', 2, "the ideographic space"},
      {U'\uFF21', 2, "a full-width Latin letter"},
      {U'\uFF71', 1, "a half-width Katakana"},
      {U'\u3099', 0, "a combining Kana voicing mark inside the wide block"},
      {U'\u231A', 2, "the watch emoji"},
      {U'\u2705', 2, "a check mark emoji"},
      {U'\u2764', 1, "a heart shown as text unless a selector follows"},
      {U'\U0001F600', 2, "a grinning face"},
      {U'\U0001F4C1', 2, "a folder"},
      {U'\U0001F9E1', 2, "an orange heart"},
      {U'\U0001FA90', 2, "a ringed planet"},
      {U'\U00020000', 2, "a CJK ideograph beyond the BMP"},
      {U'\U000E0100', 0, "a variation selector beyond the BMP"},
  };
  for (const Case& c : cases) {
    // The cast makes the code point print as a number, in hex after "U+".
    EXPECT_EQ(DisplayWidth::of(c.c), c.cells) << c.what << " U+" << std::hex << static_cast<unsigned>(c.c);
  }
}

// The limit and the width are in cells, but fromStart and fromEnd count code points. The two
// ideographs with ".txt" are 6 code points in 2 + 2 + 4 = 8 cells. Given 5 cells, the start yields
// 3 code points (2 + 2 + 1) and the end 4, since a fifth would make 6 cells.
TEST(DisplayWidth, ATextFitsByItsCells) {
  struct Case {
    std::u32string text;
    int cells;
    int width;
    size_t fromStart;
    size_t fromEnd;
  };
  const Case cases[] = {
      {U"abc", 2, 3, 2, 2},
      {U"\u4E2D\u6587.txt", 3, 8, 1, 3},        // half a wide character does not fit
      {U"\u4E2D\u6587.txt", 5, 8, 3, 4},
      {U"e\u0301e\u0301", 1, 2, 2, 2},          // a mark comes with its letter
      {U"a\U0001F600b", 2, 4, 1, 1},
      {U"", 3, 0, 0, 0},
      {U"abc", 0, 3, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayWidth::of(c.text), c.width);
    EXPECT_EQ(DisplayWidth::fitting(c.text, c.cells), c.fromStart);
    // From the end, a mark is met before its letter. With two accented letters and 1 cell, the
    // last pair fits; the mark before it would add no width, but its letter has no room, so the
    // count stays 2 rather than 3.
    EXPECT_EQ(DisplayWidth::fittingAtEnd(c.text, c.cells), c.fromEnd);
  }
}
