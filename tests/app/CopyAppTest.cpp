#include <gtest/gtest.h>

#include "app/CopyApp.h"

namespace {

// The start-up test runs a child program with folders on its command line;
// here the object is built in this test program, with its own line, after
// the program's own application object.
TEST(CopyApp, IsTheCurrentApplicationWithTheDefaultSettingsWhileItLives) {
  ASSERT_EQ(currentApp, &copyApp);
  {
    CopyApp app;
    EXPECT_EQ(currentApp, &app);
    EXPECT_GE(app.arguments.argumentCount, 1);
    EXPECT_EQ(app.settings.mask, "*");
    EXPECT_EQ(app.settings.separator, ".");
    EXPECT_FALSE(app.settings.deleteSources);
    EXPECT_EQ(app.exitCode, 0);
  }
  EXPECT_EQ(currentApp, nullptr);
  // The suites that run the program's entry point after this one need the
  // program's own object current again.
  currentApp = &copyApp;
}

}  // namespace
