// How MessageBoxA lays out lines that are longer than its smallest width: it
// wraps a line at its spaces, flush to its left edge, but never at a no-break
// space (U+00A0, in UTF-8 under the program's code page), and it keeps the
// spaces that start a line. A box of items wrapped beforehand, each line one
// run of no-break spaces, therefore shows its lines as they are, except that
// the box still breaks such a line after a hyphen where it is wider than the
// box chose to be (a path of hyphenated names, say).
//
// The terminal's box wraps an indented line under its indent by itself, so
// the program lays nothing out there beforehand; the check is Windows' alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"

namespace {

struct Rows {
  bool found = false;
  int lines = 0;  // rows the text takes at the width of its static control
};

#ifdef _WIN32
// The box's message static, its text laid out as the static draws it.
Rows measure(HWND box) {
  Rows rows;
  for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[32] = "";
    GetClassNameA(c, name, sizeof name);
    const int length = GetWindowTextLengthW(c);
    if (std::string(name) != "Static" || length == 0) continue;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(c, &text[0], length + 1);
    text.resize(static_cast<std::size_t>(length));
    RECT client;
    GetClientRect(c, &client);
    HDC dc = GetDC(c);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(c, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    RECT laid = client;
    DrawTextW(dc, text.c_str(), length, &laid, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(c, dc);
    rows.found = true;
    rows.lines = (laid.bottom - laid.top) / metrics.tmHeight;
  }
  return rows;
}

Rows rowsOf(const std::string& text) {
  Rows rows;
  std::thread answerer([&] {
    HWND box = nullptr;
    for (int i = 0; i < 500 && box == nullptr; ++i) {
      box = FindWindowA("#32770", "Kelvane lines");
      if (box != nullptr && !IsWindowVisible(box)) box = nullptr;
      if (box == nullptr) Sleep(10);
    }
    if (box == nullptr) return;
    rows = measure(box);
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  MessageBoxA(nullptr, text.c_str(), "Kelvane lines", MB_OK | MB_ICONINFORMATION);
  answerer.join();
  return rows;
}

// Two lines of 90 characters each, indented, the second under the first.
std::string twoItemLines(const std::string& space) {
  std::string first = space + space + space + space;
  std::string second = first + space + space;
  for (int i = 0; i < 17; ++i) first += "word" + space;
  for (int i = 0; i < 16; ++i) second += "more" + space;
  return "A headline.\n\n" + first + "end\n" + second + "end";
}

// The same two lines, their words joined by hyphens instead, as in a path.
std::string twoHyphenatedLines() {
  const std::string space = "\xC2\xA0";
  std::string first = space + space + space + space;
  std::string second = first + space + space;
  for (int i = 0; i < 17; ++i) first += "word-";
  for (int i = 0; i < 16; ++i) second += "more-";
  return "A headline.\n\n" + first + "end\n" + second + "end";
}
#endif

TEST(MessageBoxLines, NoBreakSpacesKeepALineWholeWhereSpacesWrapIt) {
  if (PosixOnly::available()) {
    GTEST_SKIP() << "the terminal's box wraps items under their indent itself (tests/display pins its layout)";
  }
#ifdef _WIN32
  const Rows kept = rowsOf(twoItemLines("\xC2\xA0"));
  ASSERT_TRUE(kept.found);
  EXPECT_EQ(kept.lines, 4) << "headline, empty line and two items";
  // The same lines with plain spaces wrap: the measurement can tell.
  const Rows wrapped = rowsOf(twoItemLines(" "));
  ASSERT_TRUE(wrapped.found);
  EXPECT_GT(wrapped.lines, 4);
#endif
}

// A hyphen is a place the box may break a line at, no-break spaces or not:
// it sizes itself as if the line could wrap there, and then wraps it.
TEST(MessageBoxLines, BreaksALineOfNoBreakSpacesAfterAHyphen) {
  if (PosixOnly::available()) {
    GTEST_SKIP() << "the terminal's box wraps items under their indent itself (tests/display pins its layout)";
  }
#ifdef _WIN32
  const Rows rows = rowsOf(twoHyphenatedLines());
  ASSERT_TRUE(rows.found);
  EXPECT_GT(rows.lines, 4) << "headline, empty line and two items kept whole";
#endif
}

}  // namespace
