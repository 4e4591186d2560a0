/*
 * Calls WinMain directly with scripted application objects and checks the order of its calls, its
 * exit code and the globals it fills in. An application object registers itself as the current one
 * when constructed, and that is how WinMain finds it. When start-up succeeds, the script creates a
 * window and posts it one message, whose handling posts the quit that ends the loop. Each object
 * must be destroyed before the next case, since the tests rely on there being no current
 * application between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/AppBase.h"
#include "framework/EntryPoint.h"
#include "platform/win32.h"

namespace {

// A window that ends the message loop with 3 when it receives WM_APP.
LRESULT CALLBACK quittingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    // The 3 travels in WM_QUIT and comes back as the exit code of a run that started.
    PostQuitMessage(3);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

const char* quittingClass() {
  // The static initialiser registers the class once per process. A second registration under the
  // same name would fail and give 0, which the check below would report.
  static const ATOM atom = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = quittingProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "EntryPointTest Quitting";
    return RegisterClassA(&windowClass);
  }();
  EXPECT_NE(atom, 0);
  return "EntryPointTest Quitting";
}

// Records every call the entry point makes on it; spareHook included, which
// nothing may call.
class ScriptedApp : public AppBase {
 public:
  explicit ScriptedApp(bool starts) : startResult(starts) {}
  ~ScriptedApp() override {
    // Quitting the loop does not destroy the window, so it is still there when the object goes.
    if (window != nullptr) DestroyWindow(window);
  }

  bool initInstance() override {
    calls.push_back("initInstance");
    if (startResult) {
      window = CreateWindowExA(0, quittingClass(), "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
      EXPECT_NE(window, nullptr);
      // Posted before the loop starts and kept in the thread's queue. Without it the message loop
      // would have nothing to fetch and would wait forever.
      PostMessageA(window, WM_APP, 0, 0);
    }
    return startResult;
  }
  int exitInstance() override {
    calls.push_back("exitInstance");
    return AppBase::exitInstance();
  }
  int run() override {
    calls.push_back("run");
    return AppBase::run();
  }
  // Counts fetches, not dispatched messages: the call that meets WM_QUIT is recorded as well.
  bool pumpMessage(MSG* message) override {
    calls.push_back("pumpMessage");
    return AppBase::pumpMessage(message);
  }
  bool spareHook(int value) override {
    calls.push_back("spareHook");
    return AppBase::spareHook(value);
  }

  std::vector<std::string> calls;

 private:
  bool startResult;
  HWND window = nullptr;
};

struct EntryCase {
  const char* name;
  bool startResult;
  std::vector<std::string> calls;
  int exitCode;
};

TEST(EntryPoint, StartsRunsOnlyWhenToldAndAlwaysExits) {
  const std::vector<EntryCase> cases = {
      {"start-up declines", false, {"initInstance", "exitInstance"}, 0},
      // The first message is WM_APP, whose window posts the quit; the second is WM_QUIT.
      {"start-up keeps running", true, {"initInstance", "run", "pumpMessage", "pumpMessage", "exitInstance"}, 3},
  };
  for (const EntryCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Constructed before WinMain is called and destroyed at the end of the pass, so each case
    // starts with an empty call list.
    ScriptedApp app(row.startResult);
    // An array, not a literal, because WinMain takes a pointer to writable characters.
    char line[] = "C:\\in D:\\out";
    const HINSTANCE instance = GetModuleHandleA(nullptr);

    EXPECT_EQ(WinMain(instance, nullptr, line, SW_SHOWMINNOACTIVE), row.exitCode);
    EXPECT_EQ(app.calls, row.calls);
    EXPECT_EQ(app.exitCode, row.exitCode);
    EXPECT_EQ(instanceHandle, instance);
    EXPECT_EQ(commandLine, line);
    EXPECT_EQ(showCommand, SW_SHOWMINNOACTIVE);
  }
}

// What the default exitInstance returns is whatever exitCode holds when
// start-up declines: nothing overwrites it.
TEST(EntryPoint, ReturnsTheUnchangedExitCodeWhenStartUpDeclines) {
  class PlainApp : public AppBase {};
  for (int code : {0, 9}) {
    PlainApp app;
    // With 9 stored beforehand, WinMain must return 9: a declined start-up is not turned into a
    // fixed failure code.
    app.exitCode = code;
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWDEFAULT), code);
  }
}

TEST(EntryPoint, FailsWithoutAnApplicationObject) {
  // An object left over by an earlier test would be run instead, so the test stops here if there
  // is one.
  ASSERT_EQ(currentApp, nullptr);
  EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWDEFAULT), 1);
}

TEST(AppBase, IsTheCurrentApplicationFromConstructionToDestruction) {
  class PlainApp : public AppBase {};
  ASSERT_EQ(currentApp, nullptr);
  {
    PlainApp first;
    EXPECT_EQ(currentApp, &first);
    {
      // The constructor replaces the current application even though the first is still alive.
      // Leaving the scope does not bring the first back: the pointer becomes null.
      PlainApp second;
      EXPECT_EQ(currentApp, &second);
    }
    // The destructor clears it whatever it points to.
    EXPECT_EQ(currentApp, nullptr);
  }
  // The first object's destructor runs with the pointer already null and must leave it so.
  EXPECT_EQ(currentApp, nullptr);
}

}  // namespace
