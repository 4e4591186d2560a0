// A control kept from redrawing itself (WM_SETREDRAW with FALSE), as the
// progress dialog keeps its lines and bar between two frames: it still takes
// every text and position at once, answers for them as ever, and is painted
// on demand with RedrawWindow once redrawing is allowed again.
#include <gtest/gtest.h>

#include <string>

#include "ControlParent.h"

namespace {

std::string textOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

constexpr UINT repaintNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

TEST(HeldRedrawTest, AStaticHeldFromRedrawingHoldsEachTextAtOnce) {
  ControlParent parent;
  HWND line = parent.add("STATIC", "", SS_LEFT, 1033, 300, 16);
  SendMessageA(line, WM_SETREDRAW, FALSE, 0);
  for (const char* text : {"C:\\source\\a.txt", "C:\\source\\folder\\b.txt", ""}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(SendMessageA(line, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
    EXPECT_EQ(textOf(line), text);
    EXPECT_EQ(SendMessageA(line, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(std::string(text).size()));
  }
  EXPECT_TRUE(IsWindow(line));
  EXPECT_EQ(GetParent(line), parent.window()) << "holding its paint leaves the control where it is";
}

TEST(HeldRedrawTest, ABarHeldFromRedrawingHoldsItsRangeAndPosition) {
  InitCommonControls();
  ControlParent parent;
  HWND bar = parent.add(PROGRESS_CLASSA, "", WS_BORDER, 1029, 200, 14);
  SendMessageA(bar, WM_SETREDRAW, FALSE, 0);
  SendMessageA(bar, PBM_SETRANGE32, 0, 2000);
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 2000);
  EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 1999, 0), 0) << "the previous position";
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 1999);
  EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 2000, 0), 1999);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 2000);
}

// A frame: redrawing allowed, the control painted now, held again; what it
// holds is untouched, and a frame can come as often as the timer asks.
TEST(HeldRedrawTest, AFramePaintsAHeldControlAndHoldsItAgain) {
  InitCommonControls();
  ControlParent parent;
  ShowWindow(parent.window(), SW_SHOW);
  HWND line = parent.add("STATIC", "", SS_LEFT, 1033, 300, 16);
  HWND bar = parent.add(PROGRESS_CLASSA, "", WS_BORDER, 1029, 200, 14);
  for (HWND control : {line, bar}) SendMessageA(control, WM_SETREDRAW, FALSE, 0);
  SendMessageA(line, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("C:\\destination\\folder.b.txt"));
  SendMessageA(bar, PBM_SETPOS, 40, 0);
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    for (HWND control : {line, bar}) {
      SendMessageA(control, WM_SETREDRAW, TRUE, 0);
      EXPECT_TRUE(RedrawWindow(control, nullptr, nullptr, repaintNow));
      SendMessageA(control, WM_SETREDRAW, FALSE, 0);
    }
    EXPECT_EQ(textOf(line), "C:\\destination\\folder.b.txt");
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 40);
  }
}

TEST(HeldRedrawTest, RedrawingAWindowThatIsGoneFails) {
  ControlParent parent;
  HWND line = parent.add("STATIC", "", SS_LEFT, 1033);
  DestroyWindow(line);
  SetLastError(0);
  EXPECT_FALSE(RedrawWindow(line, nullptr, nullptr, repaintNow));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
