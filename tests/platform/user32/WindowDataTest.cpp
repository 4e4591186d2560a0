// What a window keeps and answers for: its procedure (subclassing), text,
// identifiers, enabled state, class, window data, relations and placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageLog.h"

namespace {

const char* const dataClass = "Kelvane Window Data Test";
// Room for two pointer-sized values and one LONG: 20 bytes in a 64-bit build, 12 in a 32-bit one.
constexpr int extraBytes = 2 * static_cast<int>(sizeof(LONG_PTR)) + static_cast<int>(sizeof(LONG));

// Answers two private messages with fixed numbers, so a test can tell from the result alone which
// procedure handled them.
LRESULT CALLBACK classProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) return 1;
  if (message == WM_USER + 2) return 2;
  return DefWindowProcA(window, message, wParam, lParam);
}

// The procedure subclassProcedure hands on to. There is one slot for the whole process, so only
// one window can be subclassed this way at a time.
WNDPROC replacedProcedure = nullptr;

// Takes WM_USER + 2 and the text length for itself and hands the rest on.
LRESULT CALLBACK subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 2) return 20;
  if (message == WM_GETTEXTLENGTH) return 99;
  LRESULT result = CallWindowProcA(replacedProcedure, window, message, wParam, lParam);
  // The added 100 proves that both procedures ran: the class answers 1 and the sender sees 101.
  return message == WM_USER + 1 ? result + 100 : result;
}

// Registers the window class once per suite and destroys each test's windows after the test, so
// that no window of the class is left when it is unregistered. Tests that register further classes
// have to destroy those windows themselves before they unregister.
class WindowDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = classProcedure;
    description.cbWndExtra = extraBytes;
    description.hInstance = GetModuleHandleA(nullptr);
    description.lpszClassName = dataClass;
    RegisterClassExA(&description);
  }
  static void TearDownTestSuite() { UnregisterClassA(dataClass, GetModuleHandleA(nullptr)); }

  void TearDown() override {
    // A test may have destroyed some of these already; the call then fails and its result is
    // ignored.
    for (HWND window : made) DestroyWindow(window);
  }

  HWND make(const char* caption, DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr, int id = 0,
            const char* className = dataClass) {
    // CreateWindowExA reads this argument as the identifier for a child window but as a menu
    // handle for others, so `id` is dropped unless WS_CHILD is set.
    HMENU menu = (style & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
    HWND window = CreateWindowExA(0, className, caption, style, 10, 20, 100, 50, parent, menu,
                                  GetModuleHandleA(nullptr), nullptr);
    // A window with a parent or an owner is destroyed along with it, so only the independent ones
    // are remembered.
    if (parent == nullptr) made.push_back(window);
    return window;
  }

  std::vector<HWND> made;
};

TEST_F(WindowDataTest, SubclassingReplacesTheProcedureOfOneWindow) {
  HWND window = make("subclassed");
  HWND sibling = make("plain");
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(classProcedure));

  // The call returns the procedure it replaces. It has to be stored before the next message,
  // because subclassProcedure passes most of them on through it.
  replacedProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProcedure)));
  EXPECT_EQ(replacedProcedure, classProcedure);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(subclassProcedure));
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 101) << "handed on to the old procedure";
  EXPECT_EQ(SendMessageA(window, WM_USER + 2, 0, 0), 20) << "taken by the subclass";
  // The caption has 10 characters, so 99 can only come from the subclass's answer to
  // WM_GETTEXTLENGTH.
  EXPECT_EQ(GetWindowTextLengthA(window), 99) << "texts go through the procedure";
  EXPECT_EQ(SendMessageA(sibling, WM_USER + 2, 0, 0), 2) << "other windows of the class keep theirs";
  WNDCLASSEXA description{};
  description.cbSize = sizeof description;
  ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), dataClass, &description));
  // The class still names its own procedure, so windows created later would start with that one.
  EXPECT_EQ(description.lpfnWndProc, classProcedure);

  // Putting the old procedure back returns the subclass as the previous value, and WM_USER + 2 is
  // answered with 2 again.
  EXPECT_EQ(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(replacedProcedure)),
            reinterpret_cast<LONG_PTR>(subclassProcedure));
  EXPECT_EQ(SendMessageA(window, WM_USER + 2, 0, 0), 2);
}

// One caption and one read of it. `newText` counts only when `setText` is true, which lets a case
// set a null text on purpose. `expectedCount` is what was copied without the terminator, while
// `expectedLength` is the whole text whatever the buffer holds.
struct TextCase {
  const char* name;
  const char* caption;
  bool setText;
  const char* newText;
  int bufferSize;
  const char* expectedText;
  int expectedCount;
  int expectedLength;
};

class WindowTextTest : public WindowDataTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(WindowTextTest, TextRoundTrips) {
  const TextCase& c = GetParam();
  HWND window = make(c.caption);
  if (c.setText) {
    EXPECT_TRUE(SetWindowTextA(window, c.newText));
  }
  char buffer[32];
  // With no zeros in the buffer beforehand, the string comparison below depends on GetWindowTextA
  // writing the terminator itself. The `bufferSize` of a case must not exceed the 32 characters
  // here.
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  EXPECT_EQ(GetWindowTextA(window, buffer, c.bufferSize), c.expectedCount);
  EXPECT_STREQ(buffer, c.expectedText);
  EXPECT_EQ(GetWindowTextLengthA(window), c.expectedLength);
}

// The terminator takes one place of the buffer: "Hello" read into 3 characters gives "He" and a
// count of 2, and into 1 gives an empty string and 0, while the length stays 5 both times.
INSTANTIATE_TEST_SUITE_P(Cases, WindowTextTest,
                         ::testing::Values(TextCase{"CaptionFromCreation", "Hello", false, nullptr, 32, "Hello", 5, 5},
                                           TextCase{"TruncatedToTheBuffer", "Hello", false, nullptr, 3, "He", 2, 5},
                                           TextCase{"BufferOfOne", "Hello", false, nullptr, 1, "", 0, 5},
                                           TextCase{"NoCaption", nullptr, false, nullptr, 32, "", 0, 0},
                                           TextCase{"SetReplaces", "Hello", true, "World!", 32, "World!", 6, 6},
                                           TextCase{"SetNullEmpties", "Hello", true, nullptr, 32, "", 0, 0}),
                         [](const ::testing::TestParamInfo<TextCase>& tested) { return std::string(tested.param.name); });

TEST_F(WindowDataTest, DialogItemsAreFoundAmongTheDirectChildren) {
  HWND parent = make("parent");
  HWND ten = make("ten", WS_CHILD, parent, 10);
  HWND twenty = make("twenty", WS_CHILD, parent, 20);
  // Its parent is `ten`, so a search of `parent` for 30 would find it only by going down a level.
  make("thirty", WS_CHILD, ten, 30);
  EXPECT_EQ(GetDlgItem(parent, 10), ten);
  EXPECT_EQ(GetDlgItem(parent, 20), twenty);
  EXPECT_EQ(GetDlgItem(parent, 30), nullptr) << "grandchildren are not items of the parent";
  EXPECT_EQ(GetDlgItem(parent, 40), nullptr);
  EXPECT_EQ(GetDlgCtrlID(twenty), 20);
  EXPECT_EQ(GetWindowLongA(twenty, GWL_ID), 20);
}

// One EnableWindow call and what it should lead to. The steps run in table order on the same
// window, each starting from the state the one before left.
struct EnableStep {
  BOOL enable;
  BOOL expectedResult;  // nonzero: the window was disabled before
  bool enabledAfter;
  std::vector<std::string> messages;
};

TEST_F(WindowDataTest, EnableWindowReportsWhetherTheWindowWasDisabled) {
  MessageLog::registerClass("Kelvane Enable Test");
  MessageLog::instance().clear();
  MessageLog::instance().keepOnly({WM_CANCELMODE, WM_ENABLE});
  MessageLog::instance().expectWindow("w");
  HWND window = make("w", WS_OVERLAPPEDWINDOW, nullptr, 0, "Kelvane Enable Test");
  // WM_ENABLE comes only when the state changes, while WM_CANCELMODE comes with each disabling
  // call. Disabling twice therefore gives both messages and then WM_CANCELMODE alone, and enabling
  // an already enabled window gives none.
  const EnableStep steps[] = {
      {FALSE, FALSE, false, {"w WM_CANCELMODE", "w WM_ENABLE"}},
      {FALSE, TRUE, false, {"w WM_CANCELMODE"}},
      {TRUE, TRUE, true, {"w WM_ENABLE"}},
      {TRUE, FALSE, true, {}},
  };
  for (const EnableStep& step : steps) {
    EXPECT_EQ(EnableWindow(window, step.enable) != FALSE, step.expectedResult != FALSE);
    EXPECT_EQ(IsWindowEnabled(window) != FALSE, step.enabledAfter);
    // Each step lists only its own messages, so this relies on entries() handing over just what
    // came since the last call.
    EXPECT_EQ(MessageLog::instance().entries(), step.messages);
  }
  // Destroyed here and not left to TearDown, because a class cannot be unregistered while it still
  // has a window.
  DestroyWindow(window);
  MessageLog::instance().clear();
  UnregisterClassA("Kelvane Enable Test", GetModuleHandleA(nullptr));
}

TEST_F(WindowDataTest, FindWindowLooksAtTopLevelWindowsByClassAndCaption) {
  MessageLog::registerClass("Kelvane Find A");
  MessageLog::registerClass("Kelvane Find B");
  HWND alpha = make("Alpha", WS_OVERLAPPEDWINDOW, nullptr, 0, "Kelvane Find A");
  HWND beta = make("Beta Kelvane", WS_OVERLAPPEDWINDOW, nullptr, 0, "Kelvane Find B");
  // This window and the next are children of `alpha`, so FindWindowA must miss them although class
  // and caption would match; FindWindowExA finds them below.
  HWND gamma = make("Gamma Kelvane", WS_CHILD, alpha, 1, "Kelvane Find B");
  HWND delta = make("Delta", WS_CHILD, alpha, 2, "Kelvane Find B");
  WNDCLASSEXA description{};
  description.cbSize = sizeof description;
  // The result of GetClassInfoExA is used as the class atom, so that one of the cases can search
  // by atom instead of by name.
  ATOM atom = static_cast<ATOM>(GetClassInfoExA(GetModuleHandleA(nullptr), "Kelvane Find A", &description));
  ASSERT_NE(atom, 0);

  struct Case {
    LPCSTR className;
    LPCSTR caption;
    HWND expected;
  };
  // A null class or caption matches anything, and when both are given both must match. Letter case
  // is ignored, but the caption has to be complete: "Alph" does not find "Alpha".
  const Case cases[] = {
      {"Kelvane Find A", nullptr, alpha},
      {nullptr, "Beta Kelvane", beta},
      {"kelvane find b", "BETA KELVANE", beta},
      {MAKEINTRESOURCEA(atom), nullptr, alpha},
      {"Kelvane Find A", "Beta Kelvane", nullptr},
      {"Kelvane Find A", "Alph", nullptr},
      {nullptr, "Gamma Kelvane", nullptr},
  };
  for (const Case& c : cases) {
    // An atom travels as a small number inside a pointer, so it must be recognised before the
    // failure text prints the class name as a string.
    EXPECT_EQ(FindWindowA(c.className, c.caption), c.expected)
        << (IS_INTRESOURCE(c.className) ? "(atom)" : c.className ? c.className : "(any class)") << " / "
        << (c.caption ? c.caption : "(any caption)");
  }
  // FindWindowExA searches one parent's children, after the one given.
  EXPECT_EQ(FindWindowExA(alpha, nullptr, "Kelvane Find B", nullptr), GetWindow(alpha, GW_CHILD));
  EXPECT_EQ(FindWindowExA(alpha, nullptr, nullptr, "gamma kelvane"), gamma);
  HWND first = FindWindowExA(alpha, nullptr, "Kelvane Find B", nullptr);
  HWND second = FindWindowExA(alpha, first, "Kelvane Find B", nullptr);
  // Either order of the two children is accepted; what counts is that continuing after the first
  // finds the other one, and that the search then ends with null.
  EXPECT_TRUE((first == gamma && second == delta) || (first == delta && second == gamma));
  EXPECT_EQ(FindWindowExA(alpha, second, "Kelvane Find B", nullptr), nullptr);
  // A null parent stands for the desktop, so this searches the top-level windows.
  EXPECT_EQ(FindWindowExA(nullptr, nullptr, nullptr, "Beta Kelvane"), beta);
  // Both classes need their windows gone before they can be unregistered. Destroying `alpha` takes
  // its two children along, and emptying the list keeps TearDown from destroying the same handles
  // again.
  for (HWND window : made) DestroyWindow(window);
  made.clear();
  UnregisterClassA("Kelvane Find A", GetModuleHandleA(nullptr));
  UnregisterClassA("Kelvane Find B", GetModuleHandleA(nullptr));
}

TEST_F(WindowDataTest, AClassIsRegisteredOnceAndUnregisteredWhenUnused) {
  WNDCLASSA description{};
  description.lpfnWndProc = classProcedure;
  description.cbWndExtra = 8;
  description.hInstance = GetModuleHandleA(nullptr);
  description.lpszClassName = "Kelvane Registered Once";
  ATOM atom = RegisterClassA(&description);
  ASSERT_NE(atom, 0);
  // Windows reports ERROR_CLASS_ALREADY_EXISTS and ERROR_CLASS_HAS_WINDOWS below; Wine leaves the last error alone.
  EXPECT_EQ(RegisterClassA(&description), 0);

  WNDCLASSEXA found{};
  found.cbSize = sizeof found;
  // The name is looked up without regard to case, and the result is the atom that registration
  // returned.
  EXPECT_EQ(GetClassInfoExA(GetModuleHandleA(nullptr), "KELVANE REGISTERED ONCE", &found), atom);
  EXPECT_EQ(found.lpfnWndProc, classProcedure);
  EXPECT_EQ(found.cbWndExtra, 8);

  HWND window = make("user", WS_OVERLAPPEDWINDOW, nullptr, 0, "Kelvane Registered Once");
  char name[64];
  // The count leaves out the terminator: 7 + 1 + 10 + 1 + 4 characters make 23.
  EXPECT_EQ(GetClassNameA(window, name, sizeof name), 23);
  EXPECT_STREQ(name, "Kelvane Registered Once");
  // Refused because a window of the class still exists; the same call succeeds once that window is
  // destroyed.
  EXPECT_FALSE(UnregisterClassA("Kelvane Registered Once", GetModuleHandleA(nullptr)));
  DestroyWindow(window);
  EXPECT_TRUE(UnregisterClassA("Kelvane Registered Once", GetModuleHandleA(nullptr)));
  EXPECT_FALSE(GetClassInfoExA(GetModuleHandleA(nullptr), "Kelvane Registered Once", &found));
}

TEST_F(WindowDataTest, WindowLongsHoldStylesIdentifiersAndExtraBytes) {
  HWND parent = make("parent");
  HWND child = make("child", WS_CHILD | WS_VISIBLE, parent, 5);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)) & (WS_CHILD | WS_VISIBLE),
            static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
  EXPECT_EQ(GetWindowLongPtrA(child, GWLP_ID), 5);
  EXPECT_EQ(GetWindowLongPtrA(child, GWLP_HINSTANCE), reinterpret_cast<LONG_PTR>(GetModuleHandleA(nullptr)));
  EXPECT_EQ(GetWindowLongPtrA(child, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(parent));

  // The setter returns the previous value, and 0 is right here because a new window's data starts
  // out zeroed.
  EXPECT_EQ(SetWindowLongPtrA(child, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrA(child, GWLP_USERDATA), 1234);
  // The negative value shows that the sign survives the round trip through a pointer-sized slot.
  const LONG_PTR first = 0x1234, second = -5;
  // The three values lie side by side at offsets 0, 8 and 16 in a 64-bit build, or 0, 4 and 8 in a
  // 32-bit one. Reading them back after all three writes shows that none overwrote its neighbour.
  EXPECT_EQ(SetWindowLongPtrA(child, 0, first), 0);
  EXPECT_EQ(SetWindowLongPtrA(child, sizeof(LONG_PTR), second), 0);
  EXPECT_EQ(SetWindowLongA(child, 2 * sizeof(LONG_PTR), 77), 0);
  EXPECT_EQ(GetWindowLongPtrA(child, 0), first);
  EXPECT_EQ(GetWindowLongPtrA(child, sizeof(LONG_PTR)), second);
  EXPECT_EQ(GetWindowLongA(child, 2 * sizeof(LONG_PTR)), 77);
  EXPECT_EQ(SetWindowLongPtrA(child, 0, 9), first) << "the previous value comes back";
  // Past the class's extra bytes; Windows adds ERROR_INVALID_INDEX, Wine leaves the last error alone.
  EXPECT_EQ(GetWindowLongA(child, extraBytes - 2), 0);
  EXPECT_EQ(GetWindowLongPtrA(child, extraBytes), 0);
}

TEST_F(WindowDataTest, ChangingTheStyleIsAnnounced) {
  MessageLog::registerClass("Kelvane Style Test");
  MessageLog::instance().clear();
  MessageLog::instance().keepOnly({WM_STYLECHANGING, WM_STYLECHANGED});
  MessageLog::instance().expectWindow("w");
  HWND window = make("w", WS_OVERLAPPEDWINDOW, nullptr, 0, "Kelvane Style Test");
  LONG before = GetWindowLongA(window, GWL_STYLE);
  // The setter returns the old style, and the pair of messages expected below surrounds the
  // change.
  EXPECT_EQ(SetWindowLongA(window, GWL_STYLE, before | WS_VSCROLL), before);
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), static_cast<LONG>(before | WS_VSCROLL));
  EXPECT_EQ(MessageLog::instance().entries(), (std::vector<std::string>{"w WM_STYLECHANGING", "w WM_STYLECHANGED"}));
  DestroyWindow(window);
  MessageLog::instance().clear();
  UnregisterClassA("Kelvane Style Test", GetModuleHandleA(nullptr));
}

TEST_F(WindowDataTest, RelationsFollowParentsOwnersAndCreationOrder) {
  HWND top = make("top");
  HWND first = make("first", WS_CHILD, top, 1);
  HWND second = make("second", WS_CHILD, top, 2);
  HWND grandchild = make("grandchild", WS_CHILD, first, 3);
  // Without WS_CHILD the parent argument makes `top` the owner, so this window and the next are
  // top-level windows and not children.
  HWND popup = make("popup", WS_POPUP, top);
  HWND owned = make("owned", WS_OVERLAPPEDWINDOW, top);

  EXPECT_EQ(GetWindow(top, GW_CHILD), first) << "a new child goes to the bottom of the z-order";
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
  EXPECT_EQ(GetParent(grandchild), first);
  EXPECT_TRUE(IsChild(top, grandchild));
  EXPECT_FALSE(IsChild(first, second));
  EXPECT_FALSE(IsChild(top, popup));
  EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), top);
  // GA_PARENT gives the desktop for a top-level window, where GetParent gives null.
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetParent(top), nullptr);
  // A popup's parent is its owner; an overlapped window's owner is not its parent.
  EXPECT_EQ(GetParent(popup), top);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
  EXPECT_EQ(GetParent(owned), nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  EXPECT_EQ(GetWindowLongPtrA(owned, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(top));
  // One call ends all six windows: the children as part of `top`, the other two because it owns
  // them.
  DestroyWindow(top);
  EXPECT_FALSE(IsWindow(popup)) << "owned windows end with their owner";
  EXPECT_FALSE(IsWindow(owned));
}

TEST_F(WindowDataTest, MovingAChildReportsTheNewPlaceAndSize) {
  MessageLog::registerClass("Kelvane Placement Test");
  MessageLog::instance().clear();
  MessageLog::instance().keepOnly(
      {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE, WM_SHOWWINDOW});
  // A borderless popup has its client area exactly where its window is, on every build.
  HWND parent = make("parent", WS_POPUP, nullptr, 0, "Kelvane Placement Test");
  MessageLog::instance().expectWindow("child");
  HWND child = make("child", WS_CHILD, parent, 1, "Kelvane Placement Test");
  // Read only to drop what creation logged, so that the next comparison sees the move alone.
  MessageLog::instance().entries();

  EXPECT_TRUE(MoveWindow(child, 5, 6, 70, 80, TRUE));
  EXPECT_EQ(MessageLog::instance().entries(),
            (std::vector<std::string>{"child WM_WINDOWPOSCHANGING", "child WM_NCCALCSIZE", "child WM_WINDOWPOSCHANGED",
                                      "child WM_MOVE", "child WM_SIZE"}));
  RECT rect;
  GetClientRect(child, &rect);
  EXPECT_EQ(rect.right, 70);
  EXPECT_EQ(rect.bottom, 80);
  GetWindowRect(child, &rect);
  // Screen coordinates are the parent's origin plus the child's place: 10 + 5 = 15 and 20 + 6 =
  // 26. Adding the size of 70 by 80 gives 85 and 106.
  EXPECT_EQ(rect.left, 15);
  EXPECT_EQ(rect.top, 26);
  EXPECT_EQ(rect.right, 85);
  EXPECT_EQ(rect.bottom, 106);

  // The result is the window's earlier visibility, taken from its own style. The second call
  // therefore reports true even though the parent is hidden, while IsWindowVisible also asks the
  // ancestors and says no.
  EXPECT_FALSE(ShowWindow(child, SW_SHOW)) << "it was hidden";
  EXPECT_TRUE(ShowWindow(child, SW_SHOW)) << "it was shown";
  EXPECT_FALSE(IsWindowVisible(child)) << "its parent is hidden";
  EXPECT_TRUE(IsWindowVisible(GetDesktopWindow()));
  DestroyWindow(parent);
  MessageLog::instance().clear();
  UnregisterClassA("Kelvane Placement Test", GetModuleHandleA(nullptr));
}

}  // namespace
