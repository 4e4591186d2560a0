// The dialog manager: dialogs built from templates in memory and from the
// program's resources, the order of their first messages, the default focus,
// centring, the default button, the modal loop with its owner, EndDialog from
// another thread, and modeless dialogs.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "DialogTemplateBuilder.h"
#include "RecordedDialog.h"
#include "TestControls.h"
#include "resources/resource.h"

namespace {

// Builds dialogs from memory templates or resources, runs them through RecordedDialog and checks
// what the dialog manager did. A modal test does its work in callbacks that fire inside runModal:
// atInit looks at the state during WM_INITDIALOG, and afterInit looks at the finished dialog and
// usually ends it. Values needed later are copied to locals, because the windows no longer exist
// when runModal returns. The parameterised fixtures derive from DialogManagerTest and so share its
// window classes, its owner window and the clearing of the control events.
const DWORD popup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
const char* const ownerClass = "Kelvane Dialog Owner";

LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

std::string classOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold.
std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Derived fixtures inherit the static functions, so each suite registers the window classes for
// itself and removes them at its end.
class DialogManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TestControls::registerAll();
    WNDCLASSA description{};
    description.lpfnWndProc = ownerProcedure;
    description.hInstance = GetModuleHandleA(nullptr);
    description.lpszClassName = ownerClass;
    RegisterClassA(&description);
    // Registers the common control classes, among them the progress bar that the IDD_PROGRESS
    // template asks for.
    InitCommonControls();
  }
  static void TearDownTestSuite() {
    TestControls::unregisterAll();
    UnregisterClassA(ownerClass, GetModuleHandleA(nullptr));
  }
  // The event list is shared by all test controls and outlives a test, so what an earlier test
  // left must go.
  void SetUp() override { TestControls::events().clear(); }
  void TearDown() override {
    if (owner != nullptr) DestroyWindow(owner);
  }

  // Call it at most once in a test: TearDown destroys only the window that the member holds. Tests
  // that need no owner leave it null.
  HWND makeOwner() {
    owner = CreateWindowExA(0, ownerClass, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200, nullptr,
                            nullptr, nullptr, nullptr);
    return owner;
  }

  HWND owner = nullptr;
};

TEST_F(DialogManagerTest, FontGoesToTheDialogBeforeItsControlsAndAllOfThemBeforeInitDialog) {
  DialogTemplateBuilder t(popup | DS_SETFONT, 160, 80);
  t.control(TestControls::label, "&Name:", 10, 0).control(TestControls::edit, "", 11, WS_TABSTOP);
  RecordedDialog dialog;
  std::vector<std::string> controlEventsAtInit;
  // The copy is taken while WM_INITDIALOG is being handled, so a control that got its font later
  // would be missing from it.
  dialog.atInit = [&](HWND) { controlEventsAtInit = TestControls::events(); };
  dialog.afterInit = [](HWND d) { EndDialog(d, 5); };
  EXPECT_EQ(dialog.runModal(t.get(), nullptr, 77), 5);
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"dialog WM_SETFONT before its controls", "dialog WM_INITDIALOG"}));
  EXPECT_EQ(controlEventsAtInit, (std::vector<std::string>{"10 WM_SETFONT", "11 WM_SETFONT"}));
  EXPECT_EQ(dialog.initParam, 77);
}

TEST_F(DialogManagerTest, ControlsGetTheirIdsTextsStylesAndPlaces) {
  // Both template layouts must give the same dialog, so one set of checks serves for the two.
  for (auto form : {DialogTemplateBuilder::Form::extended, DialogTemplateBuilder::Form::plain}) {
    DialogTemplateBuilder t(popup, 160, 80, "Made in memory", form);
    t.control(0x0082, "Label", 10, SS_LEFT, 4, 6, 40, 8).control("bUtToN", "&Go", 11, WS_TABSTOP | BS_PUSHBUTTON, 50, 20, 50, 14);
    RecordedDialog dialog;
    dialog.afterInit = [](HWND d) {
      char text[64];
      GetWindowTextA(d, text, sizeof text);
      EXPECT_STREQ(text, "Made in memory");
      EXPECT_EQ(classOf(d), "#32770");
      HWND label = GetDlgItem(d, 10);
      HWND button = GetDlgItem(d, 11);
      ASSERT_NE(label, nullptr);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(classOf(label), "Static") << "class ordinal 0x82";
      EXPECT_EQ(classOf(button), "Button") << "class names are found whatever their case";
      GetWindowTextA(button, text, sizeof text);
      EXPECT_STREQ(text, "&Go");
      EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE)) & (WS_CHILD | WS_TABSTOP), WS_CHILD | WS_TABSTOP);
      // Dialog units: the right edge is 50 + 50 and the bottom 20 + 14. Only the left and top are
      // compared; the size is checked separately below.
      RECT expected{50, 20, 100, 34};
      MapDialogRect(d, &expected);
      RECT placed;
      GetWindowRect(button, &placed);
      // GetWindowRect answers in screen coordinates, so the dialog's client origin is subtracted
      // to get the control's place within it.
      POINT origin{0, 0};
      ClientToScreen(d, &origin);
      EXPECT_EQ(placed.left - origin.x, expected.left);
      EXPECT_EQ(placed.top - origin.y, expected.top);
      // Rounding makes a difference here. With a base unit 7 pixels wide, for example, x = 50 maps
      // to 87.5, rounded to 88, and x = 100 to 175, which are 87 apart, while a width of 50 mapped
      // alone gives 88.
      RECT size{0, 0, 50, 14};  // mapped on its own, as the size is
      MapDialogRect(d, &size);
      EXPECT_EQ(placed.right - placed.left, size.right);
      EXPECT_EQ(placed.bottom - placed.top, size.bottom);
      RECT client;
      GetClientRect(d, &client);
      RECT dialogSize{0, 0, 160, 80};
      MapDialogRect(d, &dialogSize);
      EXPECT_EQ(client.right, dialogSize.right) << "the template's size is the client area's";
      EXPECT_EQ(client.bottom, dialogSize.bottom);
      EndDialog(d, IDOK);
    };
    EXPECT_EQ(dialog.runModal(t.get()), IDOK);
  }
}

// firstIsTabStop gives WS_TABSTOP to both the button 11 and the edit 12, or to neither. With
// neither, the manager falls back to the first control, the label 10. initResult is what the
// dialog procedure answers to WM_INITDIALOG.
struct FocusCase {
  const char* name;
  bool firstIsTabStop;
  INT_PTR initResult;
  int expectedInitFocus;  // wParam of WM_INITDIALOG
  int expectedFocus;      // 0: not in the dialog
};

class DialogFocusRuleTest : public DialogManagerTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(DialogFocusRuleTest, InitDialogNamesTheFirstTabStopAndTrueGivesItTheFocus) {
  const FocusCase& c = GetParam();
  DialogTemplateBuilder t(popup, 160, 80);
  t.control(TestControls::label, "Label", 10, 0)
      .control(TestControls::button, "One", 11, c.firstIsTabStop ? WS_TABSTOP : 0)
      .control(TestControls::edit, "text", 12, c.firstIsTabStop ? WS_TABSTOP : 0);
  RecordedDialog dialog;
  dialog.initResult = c.initResult;
  bool focusInDialog = false;
  int focusId = 0;
  // Has to run after the manager has acted on the answer to WM_INITDIALOG, since that answer
  // decides the focus read here.
  dialog.afterInit = [&](HWND d) {
    focusInDialog = IsChild(d, GetFocus()) != FALSE;
    focusId = GetDlgCtrlID(GetFocus());
    EndDialog(d, IDOK);
  };
  dialog.runModal(t.get());
  EXPECT_EQ(dialog.initFocusId, c.expectedInitFocus);
  // When the focus is outside the dialog its control id says nothing, so only the IsChild result
  // is checked.
  if (c.expectedFocus == 0) {
    EXPECT_FALSE(focusInDialog) << "FALSE leaves the focus alone";
  } else {
    EXPECT_EQ(focusId, c.expectedFocus);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogFocusRuleTest,
                         ::testing::Values(FocusCase{"TrueFocusesFirstTabStop", true, TRUE, 11, 11},
                                           FocusCase{"FalseLeavesFocus", true, FALSE, 11, 0},
                                           FocusCase{"NoTabStopNamesFirstControl", false, TRUE, 10, 10}),
                         [](const ::testing::TestParamInfo<FocusCase>& named) { return named.param.name; });

TEST_F(DialogManagerTest, AnEditReachedAsTheFirstTabStopHasItsTextSelected) {
  DialogTemplateBuilder t(popup, 160, 80);
  t.control(TestControls::edit, "text", 12, WS_TABSTOP).control(TestControls::button, "OK", IDOK, WS_TABSTOP);
  RecordedDialog dialog;
  LRESULT selection = 0;
  dialog.afterInit = [&](HWND d) {
    selection = SendDlgItemMessageA(d, 12, EM_GETSEL, 0, 0);
    EndDialog(d, IDOK);
  };
  dialog.runModal(t.get());
  EXPECT_EQ(selection, MAKELONG(0, -1)) << "EM_SETSEL(0, -1)";
}

// Both the position 3, 3 and the owner are decoys. The owner spans 300 by 200 from 40, 30, so its
// middle is 190, 130, and a dialog centred on it would normally miss the middle of the screen.
TEST_F(DialogManagerTest, CentredDialogSitsInTheMiddleOfTheScreenEvenWithAnOwner) {
  makeOwner();
  DialogTemplateBuilder t(popup | DS_CENTER, 180, 90);
  t.at(3, 3);
  RecordedDialog dialog;
  RECT placed{};
  dialog.afterInit = [&](HWND d) {
    GetWindowRect(d, &placed);
    EndDialog(d, IDOK);
  };
  dialog.runModal(t.get(), owner);
  RECT screen;
  GetWindowRect(GetDesktopWindow(), &screen);
  // The tolerance of one pixel covers the halves that integer division and centring drop.
  EXPECT_NEAR((placed.left + placed.right) / 2, (screen.left + screen.right) / 2, 1);
  EXPECT_NEAR((placed.top + placed.bottom) / 2, (screen.top + screen.bottom) / 2, 1);
}

// The first button, 21, is a plain push button in each case; only the style of the second, 22,
// varies. DM_GETDEFID answers the id in the low word and DC_HASDEFID in the high word.
struct DefaultIdCase {
  const char* name;
  DWORD secondButtonStyle;
  int setDefId;  // 0: no DM_SETDEFID
  LRESULT expected;
};

class DialogDefaultIdTest : public DialogManagerTest, public ::testing::WithParamInterface<DefaultIdCase> {};

TEST_P(DialogDefaultIdTest, DmGetDefIdAnswersTheDefaultButton) {
  const DefaultIdCase& c = GetParam();
  DialogTemplateBuilder t(popup, 160, 80);
  t.control(0x0080, "One", 21, WS_TABSTOP | BS_PUSHBUTTON).control(0x0080, "Two", 22, WS_TABSTOP | c.secondButtonStyle);
  RecordedDialog dialog;
  LRESULT answer = 0;
  dialog.afterInit = [&](HWND d) {
    // In the SetDefId case the template has already made 22 the default, so an answer of 21 shows
    // that the message overrides the template.
    if (c.setDefId != 0) SendMessageA(d, DM_SETDEFID, static_cast<WPARAM>(c.setDefId), 0);
    answer = SendMessageA(d, DM_GETDEFID, 0, 0);
    EndDialog(d, IDOK);
  };
  dialog.runModal(t.get());
  EXPECT_EQ(answer, c.expected);
}

// Without a default push button Wine answers IDOK, which is also the id that
// Enter then sends; this layer does the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogDefaultIdTest,
    ::testing::Values(DefaultIdCase{"NoDefaultButtonMeansIdOk", BS_PUSHBUTTON, 0, MAKELONG(IDOK, DC_HASDEFID)},
                      DefaultIdCase{"TemplateDefault", BS_DEFPUSHBUTTON, 0, MAKELONG(22, DC_HASDEFID)},
                      DefaultIdCase{"SetDefId", BS_DEFPUSHBUTTON, 21, MAKELONG(21, DC_HASDEFID)}),
    [](const ::testing::TestParamInfo<DefaultIdCase>& named) { return named.param.name; });

TEST_F(DialogManagerTest, EndDialogFromAnotherThreadWakesTheModalLoop) {
  DialogTemplateBuilder t(popup, 160, 80);
  RecordedDialog dialog;
  std::thread ender;
  std::atomic<bool> sawVisible{false};
  // The thread is started from here because runModal blocks this one until somebody ends the
  // dialog.
  dialog.atInit = [&](HWND d) {
    ender = std::thread([d, &sawVisible] {
      // Waits at most 500 times 10 ms, about five seconds, so a dialog that is never shown fails
      // the check on sawVisible instead of hanging the test.
      for (int i = 0; i < 500 && !IsWindowVisible(d); ++i) Sleep(10);
      sawVisible = IsWindowVisible(d) != FALSE;
      Sleep(50);  // the loop is asleep in its wait by now
      EndDialog(d, 1234);
    });
  };
  INT_PTR result = dialog.runModal(t.get());
  // The thread refers to the local sawVisible and a joinable std::thread must not be destroyed, so
  // it is joined before anything is checked.
  ender.join();
  EXPECT_EQ(result, 1234);
  EXPECT_TRUE(sawVisible) << "DialogBox shows a dialog whose template is not WS_VISIBLE";
  EXPECT_FALSE(IsWindow(dialog.dialog));
}

TEST_F(DialogManagerTest, TheDialogIsDestroyedBeforeDialogBoxReturns) {
  DialogTemplateBuilder t(popup, 160, 80);
  t.control(TestControls::button, "OK", IDOK, WS_TABSTOP);
  RecordedDialog dialog;
  HWND child = nullptr;
  // No EndDialog here: the click sends WM_COMMAND, and RecordedDialog ends the dialog with the
  // button's id. The child's handle is kept to be tested after the dialog has gone.
  dialog.afterInit = [&](HWND d) {
    child = GetDlgItem(d, IDOK);
    SendMessageA(child, BM_CLICK, 0, 0);
  };
  EXPECT_EQ(dialog.runModal(t.get()), IDOK);
  EXPECT_TRUE(dialog.destroyed);
  EXPECT_FALSE(IsWindow(dialog.dialog));
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(DialogManagerTest, MissingTemplateFailsWithResourceNameNotFound) {
  // Cleared before each attempt, so that an error left by an earlier call cannot pass for the
  // expected one. The modal call reports failure as -1, the modeless one as a null handle.
  SetLastError(0);
  RecordedDialog dialog;
  EXPECT_EQ(dialog.runResource(999), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  SetLastError(0);
  EXPECT_EQ(CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999), nullptr, RecordedDialog::procedure, 0),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_TRUE(dialog.events.empty());
}

TEST_F(DialogManagerTest, AControlOfAMissingClassMakesTheDialogFail) {
  makeOwner();
  DialogTemplateBuilder t(popup, 160, 80);
  // The valid button comes first, so the failure strikes when part of the dialog has already been
  // built.
  t.control(TestControls::button, "OK", IDOK, WS_TABSTOP).control("Kelvane No Such Class", "", 12, 0);
  RecordedDialog dialog;
  EXPECT_EQ(dialog.runModal(t.get(), owner), -1);
  EXPECT_EQ(dialog.events, std::vector<std::string>()) << "no WM_INITDIALOG";
  EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner is not left disabled";
  EXPECT_EQ(dialog.createModeless(t.get()), nullptr);
}

struct OwnerCase {
  const char* name;
  bool disabledBefore;
};

class DialogOwnerTest : public DialogManagerTest, public ::testing::WithParamInterface<OwnerCase> {};

// Wine enables the owner again even when it was disabled before the dialog;
// the layer follows Wine.
TEST_P(DialogOwnerTest, TheOwnerIsDisabledDuringTheDialogAndEnabledAfter) {
  makeOwner();
  if (GetParam().disabledBefore) EnableWindow(owner, FALSE);
  DialogTemplateBuilder t(popup, 160, 80);
  RecordedDialog dialog;
  // Starts as the opposite of what is expected, so the test also fails if the callback never runs.
  BOOL enabledDuring = TRUE;
  HWND ownerSeen = nullptr;
  dialog.afterInit = [&](HWND d) {
    enabledDuring = IsWindowEnabled(owner);
    ownerSeen = GetWindow(d, GW_OWNER);
    EndDialog(d, 3);
  };
  EXPECT_EQ(dialog.runModal(t.get(), owner), 3);
  EXPECT_FALSE(enabledDuring);
  EXPECT_EQ(ownerSeen, owner);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogOwnerTest,
                         ::testing::Values(OwnerCase{"EnabledBefore", false}, OwnerCase{"DisabledBefore", true}),
                         [](const ::testing::TestParamInfo<OwnerCase>& named) { return named.param.name; });

TEST_F(DialogManagerTest, ModelessDialogRunsInTheCallersLoop) {
  makeOwner();
  DialogTemplateBuilder t(popup | WS_VISIBLE, 160, 80);
  t.control(TestControls::button, "Cancel", IDCANCEL, WS_TABSTOP);
  RecordedDialog dialog;
  // Escape's WM_COMMAND must leave the dialog standing, because this test destroys it itself.
  dialog.endOnCommand = false;
  HWND made = dialog.createModeless(t.get(), owner);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(IsWindowVisible(made)) << "WS_VISIBLE in the template shows it";
  EXPECT_TRUE(IsWindowEnabled(owner)) << "a modeless dialog leaves its owner enabled";
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
  PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
  MSG message;
  // Ends as soon as the queue is empty. IsDialogMessageA gets each message first, and one it has
  // handled must not be dispatched a second time.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (!IsDialogMessageA(made, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  EXPECT_EQ(dialog.events.back(), "WM_COMMAND 2 0") << "Escape in the caller's loop";
  DestroyWindow(made);
  EXPECT_TRUE(dialog.destroyed);
}

TEST_F(DialogManagerTest, SettingsTemplateFromTheResourcesRuns) {
  RecordedDialog dialog;
  dialog.afterInit = [](HWND d) {
    EXPECT_EQ(classOf(d), "#32770");
    int children = 0;
    // Visits direct children only, starting from the first and going from sibling to sibling.
    for (HWND c = GetWindow(d, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) ++children;
    EXPECT_EQ(children, 14);
    EXPECT_EQ(classOf(GetDlgItem(d, IDC_SOURCE_EDIT)), "Edit");
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK) << "the first tab stop";
    EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    EXPECT_NE(SendMessageA(d, WM_GETFONT, 0, 0), 0) << "DS_SETFONT";
    // Found by its place right after the IDC_DELETE_SOURCES control, so reordering the template
    // breaks this check.
    HWND lastLabel = GetWindow(GetDlgItem(d, IDC_DELETE_SOURCES), GW_HWNDNEXT);
    EXPECT_FALSE(IsWindowEnabled(lastLabel)) << "WS_DISABLED in the template";
    // Goes through the recorded WM_COMMAND, which is why runResource returns IDCANCEL and the last
    // event carries id 2.
    SendMessageA(GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0);
  };
  EXPECT_EQ(dialog.runResource(IDD_SETTINGS), IDCANCEL);
  EXPECT_EQ(dialog.events.back(), "WM_COMMAND 2 0");
}

TEST_F(DialogManagerTest, ProgressTemplateFromTheResourcesRuns) {
  RecordedDialog dialog;
  dialog.afterInit = [](HWND d) {
    HWND bar = GetDlgItem(d, IDC_PROGRESS_BAR);
    ASSERT_NE(bar, nullptr);
    // Lowered because class names are matched without regard to case, so the spelling a window
    // reports is not what matters here.
    EXPECT_EQ(lowered(classOf(bar)), "msctls_progress32");
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL) << "Cancel is the only tab stop";
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(d, GWL_EXSTYLE)) & WS_EX_TOPMOST, static_cast<DWORD>(WS_EX_TOPMOST));
    EndDialog(d, 0);
  };
  EXPECT_EQ(dialog.runResource(IDD_PROGRESS), 0);
}

}  // namespace
