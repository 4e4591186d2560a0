// Creation and destruction of windows: the messages and their order, failed
// creation, who may destroy a window, and what happens when a thread ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "MessageLog.h"

namespace {

const char* const recordingClass = "Kelvane Lifecycle Test";

using Lines = std::vector<std::string>;

// Names a parameterized test after its case; it works for any case type with a `name`, which must
// be unique in its suite and made of characters googletest accepts.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& tested) {
  return tested.param.name;
}

// The messages the framework relies on around creation, activation and
// destruction. Wine also sends painting (WM_NCPAINT, WM_ERASEBKGND), icon
// (WM_GETICON), palette and IME messages here; those belong to the display
// and are left out of the comparison.
const std::set<UINT> lifecycleMessages = {
    WM_GETMINMAXINFO, WM_NCCREATE,          WM_NCCALCSIZE,        WM_CREATE,       WM_SIZE,
    WM_MOVE,          WM_SHOWWINDOW,        WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_PARENTNOTIFY,
    WM_ACTIVATEAPP,   WM_NCACTIVATE,        WM_ACTIVATE,          WM_SETFOCUS,     WM_KILLFOCUS,
    WM_DESTROY,       WM_NCDESTROY,
};

// Gives each test an empty log that keeps only the lifecycle messages, and one window class per
// suite. The fixture holds no list of windows, so each test has to destroy its own; one left over
// would keep the class from being unregistered.
class WindowLifecycleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { MessageLog::registerClass(recordingClass); }
  static void TearDownTestSuite() { UnregisterClassA(recordingClass, GetModuleHandleA(nullptr)); }
  void SetUp() override {
    log().clear();
    log().keepOnly(lifecycleMessages);
  }
  void TearDown() override { log().clear(); }

  static MessageLog& log() { return MessageLog::instance(); }

  // The identifier is given to child windows only: a top-level window's hMenu must be a menu.
  static HWND create(const std::string& role, DWORD style, HWND parent, int id = 0) {
    // The role is announced first because the earliest messages arrive inside CreateWindowExA,
    // before the caller has a handle to name the window by.
    log().expectWindow(role);
    HMENU menu = (style & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
    return CreateWindowExA(0, recordingClass, role.c_str(), style, 10, 20, 300, 200, parent, menu,
                           GetModuleHandleA(nullptr), nullptr);
  }
};

// Two windows, how they are created and which one is destroyed. `creation` covers the messages of
// both windows together, and `destruction` those of the single DestroyWindow call.
struct LifecycleCase {
  const char* name;
  DWORD topStyle;
  DWORD secondStyle;  // the second window is created with the top window as its parent (or owner)
  bool destroySecond;  // else the top window is destroyed
  Lines creation;
  Lines destruction;
};

class WindowLifecycleOrderTest : public WindowLifecycleTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(WindowLifecycleOrderTest, SendsTheMessagesInWindowsOrder) {
  const LifecycleCase& c = GetParam();
  HWND top = create("top", c.topStyle, nullptr);
  ASSERT_NE(top, nullptr);
  // The identifier 7 reaches the window only in the cases with WS_CHILD; create drops it for the
  // owned popup.
  HWND second = create("second", c.secondStyle, top, 7);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(log().entries(), c.creation);

  ASSERT_TRUE(DestroyWindow(c.destroySecond ? second : top));
  // Holds only the destruction messages, because the entries() call above already took those of
  // creation.
  EXPECT_EQ(log().entries(), c.destruction);
  EXPECT_FALSE(IsWindow(second));
  if (!c.destroySecond) {
    EXPECT_FALSE(IsWindow(top));
  }
  // Cleans up after the case that destroyed only the child. In the others the handle is already
  // dead and the call fails without effect.
  DestroyWindow(top);
}

// The start that all the cases share: an overlapped window created at the given size, up to the
// point where it would be shown.
const Lines hiddenTopCreation = {"top WM_GETMINMAXINFO", "top WM_NCCREATE", "top WM_NCCALCSIZE", "top WM_CREATE"};

// Takes the first list by value, so appending leaves the shared constant unchanged.
Lines concat(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Destroying the child itself first notifies the parent and hides the child. Destroying the top
// window does neither for the child: WM_DESTROY goes down from parent to child and WM_NCDESTROY
// comes back up. A visible child gets the WM_WINDOWPOS messages at creation only when its parent
// is visible too, as the third case shows against the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowLifecycleOrderTest,
    ::testing::Values(
        // An overlapped window learns its size when it is first shown, a child at once.
        LifecycleCase{"HiddenTopWithVisibleChild", WS_OVERLAPPEDWINDOW, WS_CHILD | WS_VISIBLE, false,
                      concat(hiddenTopCreation,
                             {"second WM_NCCREATE", "second WM_NCCALCSIZE", "second WM_CREATE", "second WM_SIZE",
                              "second WM_MOVE", "top WM_PARENTNOTIFY", "second WM_SHOWWINDOW"}),
                      {"top WM_DESTROY", "second WM_DESTROY", "second WM_NCDESTROY", "top WM_NCDESTROY"}},
        LifecycleCase{"DestroyingTheChildNotifiesTheParent", WS_OVERLAPPEDWINDOW, WS_CHILD | WS_VISIBLE, true,
                      concat(hiddenTopCreation,
                             {"second WM_NCCREATE", "second WM_NCCALCSIZE", "second WM_CREATE", "second WM_SIZE",
                              "second WM_MOVE", "top WM_PARENTNOTIFY", "second WM_SHOWWINDOW"}),
                      {"top WM_PARENTNOTIFY", "second WM_SHOWWINDOW", "second WM_DESTROY", "second WM_NCDESTROY"}},
        LifecycleCase{"VisibleTopWithVisibleChild", WS_OVERLAPPEDWINDOW | WS_VISIBLE, WS_CHILD | WS_VISIBLE, false,
                      concat(hiddenTopCreation,
                             {"top WM_SHOWWINDOW", "top WM_WINDOWPOSCHANGING", "top WM_ACTIVATEAPP",
                              "top WM_NCACTIVATE", "top WM_ACTIVATE", "top WM_SETFOCUS", "top WM_WINDOWPOSCHANGED",
                              "top WM_SIZE", "top WM_MOVE", "second WM_NCCREATE", "second WM_NCCALCSIZE",
                              "second WM_CREATE", "second WM_SIZE", "second WM_MOVE", "top WM_PARENTNOTIFY",
                              "second WM_SHOWWINDOW", "second WM_WINDOWPOSCHANGING", "second WM_WINDOWPOSCHANGED"}),
                      {"top WM_WINDOWPOSCHANGING", "top WM_WINDOWPOSCHANGED", "top WM_NCACTIVATE", "top WM_ACTIVATE",
                       "top WM_ACTIVATEAPP", "top WM_KILLFOCUS", "top WM_DESTROY", "second WM_DESTROY",
                       "second WM_NCDESTROY", "top WM_NCDESTROY"}},
        // An owned popup ends before its owner does.
        LifecycleCase{"HiddenTopWithOwnedPopup", WS_OVERLAPPEDWINDOW, WS_POPUP, false,
                      concat(hiddenTopCreation, {"second WM_NCCREATE", "second WM_NCCALCSIZE", "second WM_CREATE",
                                                 "second WM_SIZE", "second WM_MOVE"}),
                      {"second WM_DESTROY", "second WM_NCDESTROY", "top WM_DESTROY", "top WM_NCDESTROY"}}),
    caseName<LifecycleCase>);

TEST_F(WindowLifecycleTest, ChildrenGetWmDestroyParentFirstAndWmNcDestroyChildrenFirst) {
  HWND top = create("top", WS_OVERLAPPEDWINDOW, nullptr);
  HWND first = create("first", WS_CHILD, top, 1);
  create("grandchild", WS_CHILD, first, 3);
  create("second", WS_CHILD, top, 2);
  // Narrowed only after the windows exist; the entries() call that follows throws away what their
  // creation logged.
  log().keepOnly({WM_DESTROY, WM_NCDESTROY});
  log().entries();

  ASSERT_TRUE(DestroyWindow(top));
  // WM_DESTROY reaches a window before its children and finishes one branch before the next, so
  // `grandchild` comes ahead of `second`. WM_NCDESTROY reaches a window only after all its
  // children have had theirs.
  EXPECT_EQ(log().entries(), (Lines{"top WM_DESTROY", "first WM_DESTROY", "grandchild WM_DESTROY", "second WM_DESTROY",
                                    "grandchild WM_NCDESTROY", "first WM_NCDESTROY", "second WM_NCDESTROY",
                                    "top WM_NCDESTROY"}));
}

// The wParam and lParam of each WM_PARENTNOTIFY. For creation and destruction the low word of
// wParam is the message, the high word the child's identifier, and lParam the child's handle.
std::vector<std::pair<WPARAM, LPARAM>> notices;

// Serves all four windows of the test, so a notice that also climbed to a grandparent would show
// up as an extra entry.
LRESULT CALLBACK noticeRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PARENTNOTIFY) notices.emplace_back(wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowLifecycleTest, ParentNotificationNamesTheChildAndGoesToTheDirectParentOnly) {
  // The list is global and would otherwise carry over entries when the test is repeated in one
  // process.
  notices.clear();
  WNDCLASSEXA description{};
  description.cbSize = sizeof description;
  description.lpszClassName = "Kelvane Notified Parent";
  description.hInstance = GetModuleHandleA(nullptr);
  description.lpfnWndProc = noticeRecorder;
  ASSERT_NE(RegisterClassExA(&description), 0);
  HWND top = CreateWindowExA(0, description.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
  HWND child = CreateWindowExA(0, description.lpszClassName, "", WS_CHILD, 0, 0, 10, 10, top,
                               reinterpret_cast<HMENU>(5), nullptr, nullptr);
  HWND grandchild = CreateWindowExA(0, description.lpszClassName, "", WS_CHILD, 0, 0, 10, 10, child,
                                    reinterpret_cast<HMENU>(6), nullptr, nullptr);
  // WS_EX_NOPARENTNOTIFY silences both notices, so identifier 7 must be missing from the expected
  // list for creation as well as for destruction.
  HWND quiet = CreateWindowExA(WS_EX_NOPARENTNOTIFY, description.lpszClassName, "", WS_CHILD, 0, 0, 10, 10, top,
                               reinterpret_cast<HMENU>(7), nullptr, nullptr);
  ASSERT_TRUE(DestroyWindow(grandchild));
  ASSERT_TRUE(DestroyWindow(quiet));

  std::vector<std::pair<WPARAM, LPARAM>> expected = {
      {MAKEWPARAM(WM_CREATE, 5), reinterpret_cast<LPARAM>(child)},
      {MAKEWPARAM(WM_CREATE, 6), reinterpret_cast<LPARAM>(grandchild)},
      {MAKEWPARAM(WM_DESTROY, 6), reinterpret_cast<LPARAM>(grandchild)},
  };
  EXPECT_EQ(notices, expected);
  DestroyWindow(top);
  UnregisterClassA(description.lpszClassName, GetModuleHandleA(nullptr));
}

// The strings of a CREATESTRUCTA are valid only during the call, so they are copied.
struct CreationSeen {
  CREATESTRUCTA ncCreate{};
  CREATESTRUCTA create{};
  std::string names[2];
  std::string classNames[2];
  LONG styleDuringCreate = 0;
  // No real length is negative, so -1 tells a WM_CREATE that never came from an empty caption.
  int textLengthDuringCreate = -1;
} creationSeen;

LRESULT CALLBACK createStructRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE || message == WM_CREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    int which = message == WM_NCCREATE ? 0 : 1;
    (which == 0 ? creationSeen.ncCreate : creationSeen.create) = *cs;
    // A std::string cannot be built from null, and an atom is no string either, so windows of this
    // class must be created with a caption and with the class given by name.
    creationSeen.names[which] = cs->lpszName;
    creationSeen.classNames[which] = cs->lpszClass;
  }
  if (message == WM_CREATE) {
    // Read inside the message, because the style changes again before CreateWindowExA returns.
    creationSeen.styleDuringCreate = GetWindowLongA(window, GWL_STYLE);
    creationSeen.textLengthDuringCreate = GetWindowTextLengthA(window);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowLifecycleTest, CreationMessagesCarryTheCreateStruct) {
  // Starts from fresh values, so nothing an earlier run recorded can satisfy the checks.
  creationSeen = CreationSeen();
  WNDCLASSEXA description{};
  description.cbSize = sizeof description;
  description.lpszClassName = "Kelvane Create Struct";
  description.hInstance = GetModuleHandleA(nullptr);
  description.lpfnWndProc = createStructRecorder;
  ASSERT_NE(RegisterClassExA(&description), 0);
  // Belongs to the fixture's class and not to the recording one, so its own creation leaves
  // `creationSeen` untouched.
  HWND parent = create("parent", WS_OVERLAPPEDWINDOW, nullptr);
  // Only its address matters: it must come back unchanged as lpCreateParams in both messages.
  int parameter = 0;
  HWND window = CreateWindowExA(WS_EX_CLIENTEDGE, description.lpszClassName, "Caption", WS_CHILD | WS_VISIBLE, 3, 4,
                                50, 60, parent, reinterpret_cast<HMENU>(42), GetModuleHandleA(nullptr), &parameter);
  ASSERT_NE(window, nullptr);

  // WM_NCCREATE and WM_CREATE must both carry the arguments as they were passed, including
  // WS_VISIBLE, which the window itself does not have yet at that point.
  for (int which = 0; which < 2; ++which) {
    const CREATESTRUCTA* cs = which == 0 ? &creationSeen.ncCreate : &creationSeen.create;
    EXPECT_EQ(cs->lpCreateParams, &parameter);
    EXPECT_EQ(cs->hwndParent, parent);
    EXPECT_EQ(cs->hMenu, reinterpret_cast<HMENU>(42));
    EXPECT_EQ(cs->x, 3);
    EXPECT_EQ(cs->y, 4);
    EXPECT_EQ(cs->cx, 50);
    EXPECT_EQ(cs->cy, 60);
    EXPECT_EQ(static_cast<DWORD>(cs->style), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    // Only the requested bit is compared, which leaves room for other extended style bits.
    EXPECT_EQ(cs->dwExStyle & WS_EX_CLIENTEDGE, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    EXPECT_EQ(creationSeen.names[which], "Caption");
    EXPECT_EQ(creationSeen.classNames[which], description.lpszClassName);
  }
  // The window becomes visible only after WM_CREATE, through ShowWindow.
  EXPECT_EQ(static_cast<DWORD>(creationSeen.styleDuringCreate) & WS_VISIBLE, 0u);
  // The length of "Caption": the text is already in place when WM_CREATE arrives.
  EXPECT_EQ(creationSeen.textLengthDuringCreate, 7);
  EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(GetDlgCtrlID(window), 42);
  DestroyWindow(parent);
  UnregisterClassA(description.lpszClassName, GetModuleHandleA(nullptr));
}

// One way of refusing creation: the message `refused` gets `answer`, which is FALSE for
// WM_NCCREATE and -1 for WM_CREATE. `messages` is everything the refused window should see.
struct RefusalCase {
  const char* name;
  bool child;
  UINT refused;
  LRESULT answer;
  Lines messages;
};

class CreationRefusalTest : public WindowLifecycleTest, public ::testing::WithParamInterface<RefusalCase> {};

// Wine sends only WM_NCDESTROY to a window whose WM_CREATE failed (no WM_DESTROY).
TEST_P(CreationRefusalTest, DestroysTheWindowAndReturnsNull) {
  const RefusalCase& c = GetParam();
  HWND parent = create("parent", WS_OVERLAPPEDWINDOW, nullptr);
  // The cases expect messages after this call, so the empty set has to lift the filter and not
  // block everything.
  log().keepOnly({});
  // Drops the parent's creation messages, which would otherwise stand in front of the refused
  // window's.
  log().entries();
  log().answer(c.refused, c.answer);

  HWND window = create("refusing", c.child ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                       c.child ? parent : nullptr, 9);
  EXPECT_EQ(window, nullptr);
  Lines seen = log().entries();
  EXPECT_EQ(seen, c.messages);
  // Creation returned null, so the handle can only come from the log, which saw it with the
  // messages. It is needed to show that the window existed and is gone.
  HWND refused = log().windowOf("refusing");
  ASSERT_NE(refused, nullptr);
  EXPECT_FALSE(IsWindow(refused));
  // A refused child must not stay linked to its parent either.
  EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
  DestroyWindow(parent);
}

// An overlapped window is asked for its size limits even before WM_NCCREATE, a child is not.
// Refusing WM_NCCREATE skips WM_NCCALCSIZE and WM_CREATE, but WM_NCDESTROY still comes last in
// each case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreationRefusalTest,
    ::testing::Values(
        RefusalCase{"NcCreateFalseTopLevel", false, WM_NCCREATE, FALSE,
                    {"refusing WM_GETMINMAXINFO", "refusing WM_NCCREATE", "refusing WM_NCDESTROY"}},
        RefusalCase{"CreateMinusOneTopLevel", false, WM_CREATE, -1,
                    {"refusing WM_GETMINMAXINFO", "refusing WM_NCCREATE", "refusing WM_NCCALCSIZE",
                     "refusing WM_CREATE", "refusing WM_NCDESTROY"}},
        RefusalCase{"NcCreateFalseChild", true, WM_NCCREATE, FALSE, {"refusing WM_NCCREATE", "refusing WM_NCDESTROY"}},
        RefusalCase{"CreateMinusOneChild", true, WM_CREATE, -1,
                    {"refusing WM_NCCREATE", "refusing WM_NCCALCSIZE", "refusing WM_CREATE",
                     "refusing WM_NCDESTROY"}}),
    caseName<RefusalCase>);

TEST_F(WindowLifecycleTest, CreationFailsBeforeAnyMessageForBadArguments) {
  // Clears the thread's last error, so the check below cannot pass on a code left by an earlier
  // call.
  SetLastError(0);
  EXPECT_EQ(CreateWindowExA(0, "Kelvane No Such Class", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  // Windows reports ERROR_CANNOT_FIND_WND_CLASS; Wine reports ERROR_CLASS_DOES_NOT_EXIST.
  EXPECT_TRUE(GetLastError() == static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS) ||
              GetLastError() == static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  // A child window needs a parent, so null is refused here.
  EXPECT_EQ(CreateWindowExA(0, recordingClass, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  SetLastError(0);
  // For a top-level window the 9 is taken as a menu handle, and it names no menu.
  EXPECT_EQ(CreateWindowExA(0, recordingClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 1, 1, nullptr,
                            reinterpret_cast<HMENU>(9), nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  // None of the three failures got far enough for a window procedure to be called.
  EXPECT_TRUE(log().entries().empty());
}

TEST_F(WindowLifecycleTest, WmCloseDestroysTheWindowByDefault) {
  HWND window = create("top", WS_OVERLAPPEDWINDOW, nullptr);
  // SendMessageA returns only after the message is handled, and the default handling of WM_CLOSE
  // calls DestroyWindow, so the window is gone by the next line.
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowLifecycleTest, DestroyedHandlesAreNotReusedSoon) {
  std::vector<HWND> seen;
  // Each round destroys its window before the next is created, so an allocator that handed out the
  // freed slot at once would repeat a handle in the second round.
  for (int i = 0; i < 200; ++i) {
    HWND window = create("w" + std::to_string(i), WS_OVERLAPPEDWINDOW, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), window), 0) << "handle reused at round " << i;
    // Handles are small numbers that survive a round trip through 32 bits.
    EXPECT_EQ(reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)))),
              window);
    seen.push_back(window);
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(window));
  }
}

TEST_F(WindowLifecycleTest, OnlyTheOwnerThreadMayDestroyAWindow) {
  HWND window = create("top", WS_OVERLAPPEDWINDOW, nullptr);
  // Starts as TRUE so that the check fails unless the thread really stored a refusal.
  BOOL destroyed = TRUE;
  DWORD error = 0;
  std::thread other([&] {
    SetLastError(0);
    destroyed = DestroyWindow(window);
    // The last error belongs to the thread that made the call, so it has to be read in there and
    // carried out.
    error = GetLastError();
  });
  // Both results are written by the other thread, so they may be read only after the join.
  other.join();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(DestroyWindow(window));
  // Windows reports ERROR_INVALID_WINDOW_HANDLE here; Wine reports ERROR_ACCESS_DENIED.
  EXPECT_FALSE(DestroyWindow(window));
}

// Wine destroys the windows of an ending thread without sending them messages.
TEST_F(WindowLifecycleTest, WindowsEndWithTheirThread) {
  // The thread fills these in, and the values outlive the windows, so the dead handles can be
  // tested afterwards.
  HWND top = nullptr, child = nullptr;
  std::thread owner([&] {
    top = create("top", WS_OVERLAPPEDWINDOW, nullptr);
    child = create("child", WS_CHILD | WS_VISIBLE, top, 1);
    // Leaves a posted message and a running timer behind: the thread never fetches either, and
    // neither may keep the window alive.
    PostMessageA(top, WM_USER, 0, 0);
    SetTimer(top, 1, 10, nullptr);
  });
  owner.join();
  ASSERT_NE(top, nullptr);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  // Sending to a dead handle returns 0 and posting to it fails; neither call may wait for the
  // thread that is gone.
  EXPECT_EQ(SendMessageA(top, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessageA(top, WM_USER, 0, 0));
  EXPECT_EQ(FindWindowA(recordingClass, "top"), nullptr);
}

}  // namespace
