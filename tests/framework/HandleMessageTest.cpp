/*
 * Feeds messages straight into handleMessage on objects without a window and checks who answers. A
 * message meets the filter first, then, if its number is below 1024, the handler for it, and
 * finally the default procedure if nobody took it. The recording object's settings decide what
 * filter and handlers answer, and its event list shows which of them ran and in what order. The
 * default procedure answers with a marker, so a result that came from it can be recognised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/RecordingWindow.h"

namespace {
// Differs from each handler value and default result used in these tests, so a 99 can only have
// come from the default procedure.
constexpr LRESULT defaultMarker = 99;

// flagAnswer is what handlers that report taken or declined return, valueAnswer what handlers that
// produce a result return. defaultResult is handed to handleMessage and becomes the answer when a
// flag handler takes the message.
struct Dispatch {
  const char* what;
  UINT message;
  bool flagAnswer;
  LRESULT valueAnswer;
  LRESULT defaultResult;
  LRESULT expected;
  bool reachesDefault;
};

// An object without a window, whose default procedure answers the marker.
RecordingWindow windowless() {
  RecordingWindow window;
  window.defaultAnswer = defaultMarker;
  return window;
}
}  // namespace

TEST(HandleMessage, ResultComesFromTheHandlerOrTheDefaultProcedure) {
  // WM_CLOSE taken with a default result of 1 returns 1; declined, it returns 99. WM_CTLCOLORBTN
  // ignores the flag: 7 is returned as it is, while 0 means not handled and gives 99. Numbers 1023
  // and WM_USER (1024) lie on either side of the table's end.
  const std::vector<Dispatch> cases = {
      {"taken flag, window procedure default", WM_CLOSE, true, 0, 0, 0, false},
      {"taken flag, dialog procedure default", WM_CLOSE, true, 0, 1, 1, false},
      {"declined flag", WM_CLOSE, false, 0, 1, defaultMarker, true},
      {"value handler producing 0 counts as not handled", WM_CTLCOLORBTN, true, 0, 1, defaultMarker, true},
      {"value handler producing a value", WM_CTLCOLORBTN, false, 7, 1, 7, false},
      {"hit test producing 0", WM_NCHITTEST, true, 0, 0, defaultMarker, true},
      {"below 1024 without a handler", WM_NCCREATE, true, 5, 1, defaultMarker, true},
      {"last number of the table", 1023, true, 5, 1, defaultMarker, true},
      {"WM_USER never reaches the table", WM_USER, true, 5, 1, defaultMarker, true},
      {"highest message number", 0xFFFFFFFFu, true, 5, 1, defaultMarker, true},
  };
  for (const Dispatch& dispatch : cases) {
    SCOPED_TRACE(dispatch.what);
    // A new object for each row, so events of earlier rows do not count.
    RecordingWindow window = windowless();
    window.flagAnswer = dispatch.flagAnswer;
    window.valueAnswer = dispatch.valueAnswer;
    EXPECT_EQ(window.handleMessage(dispatch.message, 0, 0, dispatch.defaultResult), dispatch.expected);
    EXPECT_EQ(window.positionOf("filterMessage"), 0);
    EXPECT_EQ(window.defaultedCount(dispatch.message), dispatch.reachesDefault ? 1 : 0);
  }
}

TEST(HandleMessage, MessagesFrom1024UpSeeOnlyTheFilterAndTheDefaultProcedure) {
  // The last two share their low ten bits with real messages: WM_USER + WM_COMMAND is 0x511, and
  // 0x511 & 0x3FF is 0x111, WM_COMMAND itself. A table lookup that masked the number instead of
  // checking its range would call onCommand.
  for (UINT message : {static_cast<UINT>(WM_USER), static_cast<UINT>(WM_USER + WM_COMMAND), 0x8000u + WM_CLOSE}) {
    RecordingWindow window = windowless();
    window.flagAnswer = true;
    window.valueAnswer = 5;
    EXPECT_EQ(window.handleMessage(message, 0, 0, 0), defaultMarker);
    ASSERT_EQ(window.events.size(), 2u) << message;
    EXPECT_EQ(window.events[0].name, "filterMessage");
    EXPECT_EQ(window.events[1].name, "defaultProcedure");
  }
}

TEST(HandleMessage, FilterThatClaimsAMessageDecidesItsResult) {
  RecordingWindow window = windowless();
  window.flagAnswer = true;
  window.claimedMessage = WM_COMMAND;
  // The filter claims the message without writing a result, so the default result 1 stands; with
  // claimWrites set, its 31 replaces that.
  EXPECT_EQ(window.handleMessage(WM_COMMAND, 0, 0, 1), 1);
  window.claimWrites = 31;
  EXPECT_EQ(window.handleMessage(WM_COMMAND, 0, 0, 1), 31);
  // Covers both calls above, since the events add up on one object.
  EXPECT_EQ(window.countOf("onCommand"), 0);
  EXPECT_EQ(window.countOf("defaultProcedure"), 0);
}

TEST(HandleMessage, RecordsTheMessageBeforeAnyHandlerRuns) {
  RecordingWindow window = windowless();
  window.flagAnswer = true;
  window.handleMessage(WM_COMMAND, MAKEWPARAM(3, 4), 0x1234, 0);
  // The two events are the filter and the handler that took the message. Each noted the current
  // message as it ran, so the fields must be set before the filter is called.
  ASSERT_EQ(window.events.size(), 2u);
  EXPECT_EQ(window.events[0].current, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(window.events[1].current, static_cast<UINT>(WM_COMMAND));
  // The fields keep their values after the call returns; MAKEWPARAM(3, 4) is 0x40003.
  EXPECT_EQ(window.currentMessage, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(window.currentWParam, MAKEWPARAM(3, 4));
  EXPECT_EQ(window.currentLParam, 0x1234);
}

TEST(HandleMessage, EraseBackgroundValueStandsWhenTakenAndIsReplacedWhenDeclined) {
  RecordingWindow taken = windowless();
  taken.flagAnswer = true;
  taken.eraseWrites = 42;
  EXPECT_EQ(taken.handleMessage(WM_ERASEBKGND, 0, 0, 0), 42);

  RecordingWindow declined = windowless();
  // The handler writes 42 but declines, so that value is dropped and the default procedure's 99 is
  // returned.
  declined.eraseWrites = 42;
  EXPECT_EQ(declined.handleMessage(WM_ERASEBKGND, 0, 0, 0), defaultMarker);
}
