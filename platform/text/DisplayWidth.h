// How many terminal cells a character takes, as the terminal itself counts
// them: two for the wide characters of East Asian scripts and for emoji, none
// for a combining mark or a zero-width format character (it joins the
// character before it), one for the rest. Every text the terminal lays out
// is measured so; counting characters would push a row of CJK names past its
// frame.
#pragma once

#include <cstddef>
#include <string>

namespace win32posix {

class DisplayWidth {
 public:
  static int of(char32_t c);
  static int of(const std::u32string& text);
  // How many characters of text, from its start, fill at most `cells`;
  // marks that follow the last of them come with it.
  static size_t fitting(const std::u32string& text, int cells);
  // How many characters at the end of text fill at most `cells`.
  static size_t fittingAtEnd(const std::u32string& text, int cells);
};

}  // namespace win32posix
