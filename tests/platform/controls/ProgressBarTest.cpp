// The progress bar: its class from the common controls initialisation, its
// range, a position that stays within it, and stepping.
#include <gtest/gtest.h>

#include <vector>

#include "ControlParent.h"

namespace {

const int barId = 1029;

HWND makeBar(ControlParent& parent) {
  // The first member tells the call how large the structure is; it refuses a size it does not
  // know, as the class test shows with 3.
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
  EXPECT_TRUE(InitCommonControlsEx(&init));
  return parent.add(PROGRESS_CLASSA, "", WS_BORDER, barId, 200, 14);
}

// A message, what it must answer, and the position read back after it. The answer mostly describes
// the state before the message: the old position, the old range or the old step.
struct Step {
  const char* name;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT answer;
  LRESULT positionAfter;
};

// The steps act on one bar in turn, so a row's answer depends on the rows above it. Putting in or
// moving a row changes what the next ones must expect.
void play(HWND bar, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(SendMessageA(bar, step.message, step.wParam, step.lParam), step.answer);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), step.positionAfter);
  }
}

TEST(ProgressBarTest, ClassComesWithTheCommonControls) {
  INITCOMMONCONTROLSEX wrongSize{3, ICC_PROGRESS_CLASS};
  EXPECT_FALSE(InitCommonControlsEx(&wrongSize));
  InitCommonControls();
  WNDCLASSEXA description{};
  description.cbSize = sizeof description;
  EXPECT_TRUE(GetClassInfoExA(nullptr, "MSCTLS_PROGRESS32", &description)) << "class names ignore case";
  ControlParent parent;
  EXPECT_NE(makeBar(parent), nullptr);
}

TEST(ProgressBarTest, DefaultsAreZeroToHundredStepTen) {
  ControlParent parent;
  HWND bar = makeBar(parent);
  // Starts from values the bar would not give, so that 0 and 100 prove both members were written.
  PBRANGE range{-7, -7};
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 100);
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 100);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
  // Answers the step in force until now, which is how the default of 10 becomes visible.
  EXPECT_EQ(SendMessageA(bar, PBM_SETSTEP, 5, 0), 10);
  EXPECT_EQ(SendMessageA(bar, WM_GETDLGCODE, 0, 0), 0);
}

TEST(ProgressBarTest, PositionsStayInTheRange) {
  ControlParent parent;
  // A position outside a new range moves to the nearer bound: 50 becomes 60 in 60 to 70, and 60
  // becomes 3 in 0 to 3. The old range comes back as two 16-bit halves, so 100000 is cut to
  // 0x86A0, and MAKELRESULT cuts the expected value the same way. A delta is clamped too: 2 + 5
  // stops at 3.
  play(makeBar(parent), {
                            {"set within", PBM_SETPOS, 40, 0, 0, 40},
                            {"set above the range", PBM_SETPOS, 150, 0, 40, 100},
                            {"set below the range", PBM_SETPOS, static_cast<WPARAM>(-5), 0, 100, 0},
                            {"set 80", PBM_SETPOS, 80, 0, 0, 80},
                            {"a smaller range pulls the position in", PBM_SETRANGE32, 0, 50, MAKELRESULT(0, 100), 50},
                            {"16-bit range, previous range answered", PBM_SETRANGE, 0, MAKELPARAM(60, 70), MAKELRESULT(0, 50), 60},
                            {"32-bit range, previous in 16-bit halves", PBM_SETRANGE32, static_cast<WPARAM>(-10), 100000,
                             MAKELRESULT(60, 70), 60},
                            {"the answer cuts a 32-bit range", PBM_SETRANGE32, 0, 3, MAKELRESULT(-10, 100000), 3},
                            {"the job's range for 3 files", PBM_SETRANGE32, 0, 3, MAKELRESULT(0, 3), 3},
                            {"the job's first position", PBM_SETPOS, 0, 0, 3, 0},
                            {"delta within", PBM_DELTAPOS, 2, 0, 0, 2},
                            {"delta past the end stops there", PBM_DELTAPOS, 5, 0, 2, 3},
                            {"negative delta past the start", PBM_DELTAPOS, static_cast<WPARAM>(-9), 0, 3, 0},
                        });
}

TEST(ProgressBarTest, RangesAsGiven) {
  ControlParent parent;
  HWND bar = makeBar(parent);
  // Read as signed 16-bit numbers these bounds would be -1 and -32768, so the two answers below
  // tell the readings apart.
  SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0xFFFF, 0x8000));
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, 0), 0xFFFF) << "PBM_SETRANGE's bounds are unsigned";
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 0x8000);
  // PBM_SETRANGE32 takes its bounds as signed, and the structure gives them back whole, where the
  // packed answer has only 16 bits for each.
  SendMessageA(bar, PBM_SETRANGE32, static_cast<WPARAM>(-10), 100000);
  PBRANGE range{};
  SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, -10);
  EXPECT_EQ(range.iHigh, 100000);
  // Reversed bounds are kept; Wine then holds every position at the high bound.
  play(bar, {
                {"reversed range", PBM_SETRANGE32, 50, 10, MAKELRESULT(-10, 100000), 10},
                {"set within the reversed bounds", PBM_SETPOS, 30, 0, 10, 10},
                {"an empty range", PBM_SETRANGE32, 5, 5, MAKELRESULT(50, 10), 5},
                {"set in an empty range", PBM_SETPOS, 9, 0, 5, 5},
            });
}

TEST(ProgressBarTest, StepItWrapsAroundTheRange) {
  ControlParent parent;
  // Only a step beyond a bound wraps, and it does so by the width of the range: 95 + 10 = 105
  // becomes 5, and 0 - 10 becomes 90, but 90 + 10 stays at 100. In 10 to 20 the width is 10, so 15
  // + 20 = 35 comes back to 15. Setting a step answers the one before it, hence 10 and later -10.
  play(makeBar(parent), {
                            {"start at 85", PBM_SETPOS, 85, 0, 0, 85},
                            {"step", PBM_STEPIT, 0, 0, 85, 95},
                            {"step past the end starts over", PBM_STEPIT, 0, 0, 95, 5},
                            {"to the end", PBM_SETPOS, 90, 0, 5, 90},
                            {"a step onto the end stays there", PBM_STEPIT, 0, 0, 90, 100},
                            {"from the end", PBM_STEPIT, 0, 0, 100, 10},
                            {"a step back", PBM_SETSTEP, static_cast<WPARAM>(-10), 0, 10, 10},
                            {"back to the start", PBM_STEPIT, 0, 0, 10, 0},
                            {"back past the start wraps to the end", PBM_STEPIT, 0, 0, 0, 90},
                            {"an offset range", PBM_SETRANGE32, 10, 20, MAKELRESULT(0, 100), 20},
                            {"a step twice the range", PBM_SETSTEP, 20, 0, -10, 20},
                            {"set 15", PBM_SETPOS, 15, 0, 20, 15},
                            {"wraps by the width of the range", PBM_STEPIT, 0, 0, 15, 15},
                        });
}

TEST(ProgressBarTest, KeepsItsTextAndTellsTheParentNothing) {
  ControlParent parent;
  HWND bar = makeBar(parent);
  EXPECT_EQ(SendMessageA(bar, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("t")), TRUE);
  // Moving and stepping the bar both change what it shows, and neither may reach the parent as a
  // WM_COMMAND.
  SendMessageA(bar, PBM_SETPOS, 50, 0);
  SendMessageA(bar, PBM_STEPIT, 0, 0);
  EXPECT_TRUE(parent.take().empty());
}

}  // namespace
