/*
 * Calls the entries of MessageTable directly, with no window or message queue behind them, and
 * checks which RecordingWindow handler each one reaches, what arguments it gets and what the entry
 * returns and writes. One table of rows feeds three of the tests: handlers that accept, handlers
 * that decline, and the numbers that have no row. Each message gets a fresh RecordingWindow, so no
 * recorded event carries over to the next one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "framework/MessageTable.h"
#include "tests/framework/RecordingWindow.h"

namespace {
// wParam and lParam whose words have their top bits set, so that any sign
// extension or swapped half shows.
constexpr WPARAM W = 0xFFFE8001u;
// The expected words are written out unsigned. If an entry sign extended the low word of W, the
// recorded number would be 0xFFFF8001 or wider instead of 0x8001.
constexpr uint64_t wLow = 0x8001u;
constexpr uint64_t wHigh = 0xFFFEu;
constexpr LPARAM L = 0x7FFF9002;
constexpr uint64_t lLow = 0x9002u;
constexpr uint64_t lHigh = 0x7FFFu;
constexpr uint64_t w = W;
// The top bit of L is clear, so it stays positive and widens to this same number whether LPARAM
// has 32 or 64 bits.
constexpr uint64_t l = 0x7FFF9002u;

// Records the handlers reach through pointers; the entries pass them on unread.
CREATESTRUCTA creation{};
DRAWITEMSTRUCT drawItem{};
MEASUREITEMSTRUCT measureItem{};
MSG message{};
HELPINFO help{};
RECT rect{};
NMHDR header{};

// These two give the same address in two forms: as the lParam a message carries, and as the number
// argument() records for a pointer. Rows with records therefore compare identity, not content.
LPARAM address(void* record) { return reinterpret_cast<LPARAM>(record); }
uint64_t at(void* record) { return reinterpret_cast<uintptr_t>(record); }

struct Routing {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  const char* handler;
  // In the order of the handler's parameters, which need not be the order within the message:
  // onCommand expects lParam before the two words of wParam.
  std::vector<uint64_t> arguments;
  // True when the handler's return value becomes the result, false when it returns a flag and the
  // result keeps what it held before.
  bool valueKind;
};

// WM_COMMAND, WM_MOVE and WM_SIZE have a second row with plain numbers. In the one for WM_MOVE,
// MAKELPARAM(5, 0xFFFF) must arrive as 5 and 65535, so the high word may not turn into -1.
std::vector<Routing> routings() {
  return {
      {WM_ACTIVATE, W, L, "onActivate", {wLow, l, wHigh}, false},
      {WM_ACTIVATEAPP, W, L, "onActivateApp", {w, l}, false},
      {WM_CAPTURECHANGED, W, L, "onCaptureChanged", {l}, false},
      {WM_CHAR, W, L, "onChar", {w, lLow, l}, false},
      {WM_CLOSE, W, L, "onClose", {}, false},
      {WM_COMMAND, W, L, "onCommand", {l, wLow, wHigh}, false},
      {WM_COMMAND, MAKEWPARAM(IDOK, 1), L, "onCommand", {l, 1, 1}, false},
      {WM_CREATE, W, address(&creation), "onCreate", {at(&creation)}, false},
      {WM_CTLCOLORBTN, W, L, "onCtlColorBtn", {w, l}, true},
      {WM_CTLCOLORDLG, W, L, "onCtlColorDlg", {w, l}, true},
      {WM_CTLCOLOREDIT, W, L, "onCtlColorEdit", {w, l}, true},
      {WM_CTLCOLORLISTBOX, W, L, "onCtlColorListBox", {w, l}, true},
      {WM_CTLCOLORSCROLLBAR, W, L, "onCtlColorScrollBar", {w, l}, true},
      {WM_CTLCOLORSTATIC, W, L, "onCtlColorStatic", {w, l}, true},
      {WM_DESTROY, W, L, "onDestroy", {}, false},
      {WM_DRAWITEM, W, address(&drawItem), "onDrawItem", {w, at(&drawItem)}, false},
      {WM_ERASEBKGND, W, L, "onEraseBkgnd", {w}, false},
      {WM_GETDLGCODE, W, address(&message), "onGetDlgCode", {at(&message)}, true},
      {WM_HELP, W, address(&help), "onHelp", {at(&help)}, true},
      {WM_HSCROLL, W, L, "onHScroll", {wLow, wHigh, l}, false},
      {WM_INITDIALOG, W, L, "onInitDialog", {}, false},
      {WM_KEYDOWN, W, L, "onKeyDown", {w, lLow, l}, false},
      {WM_KEYUP, W, L, "onKeyUp", {w, lLow, l}, false},
      {WM_KILLFOCUS, W, L, "onKillFocus", {w}, false},
      {WM_LBUTTONDBLCLK, W, L, "onLButtonDblClk", {w, l}, false},
      {WM_LBUTTONDOWN, W, L, "onLButtonDown", {w, l}, false},
      {WM_LBUTTONUP, W, L, "onLButtonUp", {w, l}, false},
      {WM_MBUTTONDBLCLK, W, L, "onMButtonDblClk", {w, l}, false},
      {WM_MBUTTONDOWN, W, L, "onMButtonDown", {w, l}, false},
      {WM_MBUTTONUP, W, L, "onMButtonUp", {w, l}, false},
      {WM_MEASUREITEM, W, address(&measureItem), "onMeasureItem", {w, at(&measureItem)}, false},
      {WM_MENUCHAR, W, L, "onMenuChar", {wLow, wHigh, l}, false},
      {WM_MENUSELECT, W, L, "onMenuSelect", {wLow, wHigh, l}, false},
      {WM_MOUSEMOVE, W, L, "onMouseMove", {w, l}, false},
      {WM_MOUSEWHEEL, W, L, "onMouseWheel", {wLow, wHigh, l}, false},
      {WM_MOVE, W, L, "onMove", {lLow, lHigh}, false},
      {WM_MOVE, 0, MAKELPARAM(5, 0xFFFF), "onMove", {5, 65535}, false},
      {WM_MOVING, W, address(&rect), "onMoving", {w, at(&rect)}, false},
      {WM_NCDESTROY, W, L, "onNcDestroy", {}, false},
      {WM_NCHITTEST, W, L, "onNcHitTest", {l}, true},
      {WM_NCPAINT, W, L, "onNcPaint", {w}, false},
      {WM_NOTIFY, W, address(&header), "onNotify", {w, at(&header)}, true},
      {WM_PAINT, W, L, "onPaint", {w}, false},
      {WM_RBUTTONDBLCLK, W, L, "onRButtonDblClk", {w, l}, false},
      {WM_RBUTTONDOWN, W, L, "onRButtonDown", {w, l}, false},
      {WM_RBUTTONUP, W, L, "onRButtonUp", {w, l}, false},
      {WM_SETFOCUS, W, L, "onSetFocus", {w}, false},
      {WM_SETTINGCHANGE, W, L, "onSettingChange", {w, l}, false},
      {WM_SIZE, W, L, "onSize", {lLow, lHigh, w}, false},
      {WM_SIZE, 2, MAKELPARAM(400, 200), "onSize", {400, 200, 2}, false},
      {WM_SIZING, W, address(&rect), "onSizing", {w, at(&rect)}, false},
      {WM_SYSCOMMAND, W, L, "onSysCommand", {w, l}, false},
      {WM_TIMER, W, L, "onTimer", {w}, false},
      {WM_VSCROLL, W, L, "onVScroll", {wLow, wHigh, l}, false},
  };
}

// Text for failure output: each name followed by a space, or an empty string when there were no
// calls.
std::string describe(const std::vector<RecordingWindow::Event>& calls) {
  std::string text;
  for (const RecordingWindow::Event& call : calls) text += call.name + " ";
  return text;
}
}  // namespace

// Each routed message reaches its own handler, with the parts of wParam and
// lParam in the handler's order; a handler that takes it makes the entry
// report handled, and a value handler's value becomes the result.
TEST(MessageTable, RoutesEachMessageToItsHandlerWithItsArguments) {
  for (const Routing& routing : routings()) {
    SCOPED_TRACE(routing.handler);
    RecordingWindow window;
    // Both answers are set for every row, because the return type of the handler decides which of
    // them it gives.
    window.flagAnswer = true;
    window.valueAnswer = 0x5150;
    // A start value that neither answer equals, so an untouched result can be told from a written
    // one.
    LRESULT result = -7;
    bool handled = MessageTable::entry(routing.message)(window, routing.wParam, routing.lParam, &result);

    std::vector<RecordingWindow::Event> calls = window.handlerCalls();
    // Must be an ASSERT, since the lines below read calls[0].
    ASSERT_EQ(calls.size(), 1u) << describe(calls);
    EXPECT_EQ(calls[0].name, routing.handler);
    EXPECT_EQ(calls[0].arguments, routing.arguments);
    EXPECT_TRUE(handled);
    EXPECT_EQ(result, routing.valueKind ? 0x5150 : -7);
  }
}

// Declining handlers leave the result alone for flags and write their 0 for values.
TEST(MessageTable, DecliningHandlersReportNotHandled) {
  for (const Routing& routing : routings()) {
    SCOPED_TRACE(routing.handler);
    RecordingWindow window;
    // flagAnswer and valueAnswer keep their defaults, false and 0, which is what declining means
    // here. A value row thus goes from -7 to 0 although its entry reports not handled.
    LRESULT result = -7;
    EXPECT_FALSE(MessageTable::entry(routing.message)(window, routing.wParam, routing.lParam, &result));
    EXPECT_EQ(result, routing.valueKind ? 0 : -7);
  }
}

TEST(MessageTable, EveryOtherNumberBelow1024ReachesNoHandlerAndWritesNothing) {
  std::set<UINT> routed;
  for (const Routing& routing : routings()) routed.insert(routing.message);
  // The set drops the three second rows, so 54 rows give 51 numbers. Adding or removing a routed
  // message means changing this count too.
  ASSERT_EQ(routed.size(), 51u);
  for (UINT number = 0; number < MessageTable::size; ++number) {
    if (routed.count(number) != 0) continue;
    RecordingWindow window;
    // Accepting answers, so that a handler reached by mistake would also show as a handled message
    // or as a result of 1.
    window.flagAnswer = true;
    window.valueAnswer = 1;
    LRESULT result = -7;
    EXPECT_FALSE(MessageTable::entry(number)(window, W, L, &result)) << number;
    EXPECT_EQ(result, -7) << number;
    // Checks events and not handlerCalls(), so a call of the filter or the default procedure would
    // fail the test as well.
    EXPECT_TRUE(window.events.empty()) << number << ": " << describe(window.events);
  }
}

TEST(MessageTable, EraseBackgroundKeepsTheResultItsHandlerWrites) {
  RecordingWindow window;
  window.flagAnswer = true;
  // Here the handler itself writes through the result pointer, while its return value is only the
  // flag. The 42 must survive the entry, and the start value 1 shows that it was really written.
  window.eraseWrites = 42;
  LRESULT result = 1;
  EXPECT_TRUE(MessageTable::entry(WM_ERASEBKGND)(window, W, 0, &result));
  EXPECT_EQ(result, 42);
}
