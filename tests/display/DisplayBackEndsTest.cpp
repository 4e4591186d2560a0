// Which back end shows the windows, from the setting and what the standard
// descriptors are.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/posix/display/Display.h"
#include "platform/posix/display/DisplayBackEnds.h"

using win32posix::Display;
using win32posix::DisplayBackEnds;

// choose() answers with a usable row for null, empty and unrecognised settings alike, falling back
// to the terminal, while find() below is strict and answers null.
TEST(DisplayBackEnds, TheSettingChoosesElseTheTerminal) {
  struct Case {
    const char* setting;
    const char* chosen;
  };
  const Case cases[] = {
      {"terminal", "terminal"}, {"headless", "headless"}, {nullptr, "terminal"}, {"", "terminal"}, {"unknown", "terminal"},
  };
  for (const Case& c : cases) {
    // The unset case is a null pointer, so the trace needs text in its place.
    SCOPED_TRACE(c.setting != nullptr ? c.setting : "(unset)");
    EXPECT_STREQ(DisplayBackEnds::choose(c.setting).name, c.chosen);
  }
}

// Headless shows nothing, so nothing keeps it from starting anywhere.
TEST(DisplayBackEnds, HeadlessLacksNothingTheTerminalLacksATerminal) {
  // A pipe gives two open descriptors that are not terminals, whatever the test itself is run
  // from.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_EQ(DisplayBackEnds::headless().lacking(ends[0], ends[1], nullptr), "");
  // Both ends are pipes, but the answer expected names standard input.
  EXPECT_EQ(DisplayBackEnds::find("terminal")->lacking(ends[0], ends[1], "xterm"), "standard input is not a terminal");
  close(ends[0]);
  close(ends[1]);
}

TEST(DisplayBackEnds, EveryRowIsFoundByItsName) {
  for (const char* name : {"headless", "terminal"}) {
    // Stops the test on null, because the next line reads through the pointer.
    ASSERT_NE(DisplayBackEnds::find(name), nullptr) << name;
    EXPECT_STREQ(DisplayBackEnds::find(name)->name, name);
  }
  // Names match by exact case.
  EXPECT_EQ(DisplayBackEnds::find("Terminal"), nullptr);
  EXPECT_EQ(DisplayBackEnds::find(nullptr), nullptr);
}

TEST(Display, ABackEndThatCannotStartLeavesTheScreenAsItWas) {
  // A name that find() does not know makes start() fail, unlike choose(), which would turn it into
  // the terminal.
  EXPECT_FALSE(Display::start("unknown", 0, 1));
  EXPECT_STREQ(Display::current(), "headless");
  // A pipe is no terminal.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_FALSE(Display::start("terminal", ends[0], ends[1]));
  EXPECT_STREQ(Display::current(), "headless");
  close(ends[0]);
  close(ends[1]);
}
