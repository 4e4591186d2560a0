// MessageBoxA as a program sees it from another thread: a "#32770" dialog
// found by its caption, its text in the static with id 0xFFFF (the id Wine
// gives it), its buttons pressed with BM_CLICK, and the id of the pressed
// button returned.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "tests/platform/user32/DialogTemplateBuilder.h"
#include "tests/support/Wine.h"

namespace {

constexpr int textId = 0xFFFF;
constexpr int iconId = 1088;

std::string textOf(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string classOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

// What the answering thread saw of the box.
struct Seen {
  bool found = false;
  std::string text;
  std::vector<int> buttons;
  std::vector<std::string> buttonTexts;
  bool hasIcon = false;
  bool ownerEnabled = true;
};

// Waits on a thread of its own for the box with the caption, notes what it
// shows, then does `act` to it.
class Answerer {
 public:
  Answerer(const char* caption, HWND owner, std::function<void(HWND)> act)
      : worker([this, caption, owner, act] { answer(caption, owner, act); }) {}
  ~Answerer() {
    if (worker.joinable()) worker.join();
  }
  Answerer(const Answerer&) = delete;
  Answerer& operator=(const Answerer&) = delete;

  Seen finish() {
    worker.join();
    return seen;
  }

 private:
  void answer(const char* caption, HWND owner, const std::function<void(HWND)>& act) {
    HWND box = nullptr;
    for (int i = 0; i < 500 && box == nullptr; ++i) {
      box = FindWindowA("#32770", caption);
      if (box != nullptr && !IsWindowVisible(box)) box = nullptr;
      if (box == nullptr) Sleep(10);
    }
    if (box == nullptr) return;
    seen.found = true;
    seen.text = textOf(GetDlgItem(box, textId));
    seen.hasIcon = SendMessageA(GetDlgItem(box, iconId), STM_GETICON, 0, 0) != 0;
    if (owner != nullptr) seen.ownerEnabled = IsWindowEnabled(owner) != FALSE;
    for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
      if (classOf(c) != "Button") continue;
      seen.buttons.push_back(GetDlgCtrlID(c));
      seen.buttonTexts.push_back(textOf(c));
    }
    act(box);
  }

  Seen seen;
  std::thread worker;
};

void press(HWND box, int id) { SendMessageA(GetDlgItem(box, id), BM_CLICK, 0, 0); }

struct BoxCase {
  const char* name;
  UINT type;
  int pressed;
  std::vector<int> buttons;
  std::vector<std::string> buttonTexts;
  bool hasIcon;
};

class MessageBoxButtonTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxButtonTest, PressingAButtonReturnsItsId) {
  const BoxCase& c = GetParam();
  Answerer answerer("Kelvane box", nullptr, [&](HWND box) { press(box, c.pressed); });
  int result = MessageBoxA(nullptr, "Something\nto say", "Kelvane box", c.type);
  Seen seen = answerer.finish();
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(result, c.pressed);
  EXPECT_EQ(seen.text, "Something\nto say");
  EXPECT_EQ(seen.buttons, c.buttons);
  EXPECT_EQ(seen.buttonTexts, c.buttonTexts);
  EXPECT_EQ(seen.hasIcon, c.hasIcon);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxButtonTest,
    ::testing::Values(BoxCase{"OkInformation", MB_OK | MB_ICONINFORMATION, IDOK, {IDOK}, {"OK"}, true},
                      BoxCase{"Yes", MB_YESNO | MB_ICONQUESTION, IDYES, {IDYES, IDNO}, {"&Yes", "&No"}, true},
                      BoxCase{"No", MB_YESNO | MB_ICONQUESTION, IDNO, {IDYES, IDNO}, {"&Yes", "&No"}, true},
                      BoxCase{"PlainOk", MB_OK, IDOK, {IDOK}, {"OK"}, false}),
    [](const ::testing::TestParamInfo<BoxCase>& named) { return named.param.name; });

TEST(MessageBoxTest, ANullCaptionIsError) {
  Answerer answerer("Error", nullptr, [](HWND box) { press(box, IDOK); });
  EXPECT_EQ(MessageBoxA(nullptr, "No caption", nullptr, MB_OK), IDOK);
  Seen seen = answerer.finish();
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.text, "No caption");
}

LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(MessageBoxTest, TheOwnerIsDisabledWhileTheBoxIsUp) {
  WNDCLASSA description{};
  description.lpfnWndProc = ownerProcedure;
  description.hInstance = GetModuleHandleA(nullptr);
  description.lpszClassName = "Kelvane Box Owner";
  RegisterClassA(&description);
  HWND owner = CreateWindowExA(0, "Kelvane Box Owner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                               nullptr, nullptr, nullptr, nullptr);
  Answerer answerer("Owned box", owner, [](HWND box) { press(box, IDNO); });
  EXPECT_EQ(MessageBoxA(owner, "Owned", "Owned box", MB_YESNO), IDNO);
  Seen seen = answerer.finish();
  EXPECT_TRUE(seen.found);
  EXPECT_FALSE(seen.ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
  UnregisterClassA("Kelvane Box Owner", GetModuleHandleA(nullptr));
}

// Escape on a box with a lone OK button answers OK, as documented. Wine
// answers IDCANCEL instead.
TEST(MessageBoxTest, EscapeOnAnOkBoxAnswersOk) {
  Answerer answerer("Escape box", nullptr, [](HWND box) { PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0); });
  int result = MessageBoxA(nullptr, "Press Escape", "Escape box", MB_OK);
  EXPECT_TRUE(answerer.finish().found);
  EXPECT_EQ(result, Wine::isHost() ? IDCANCEL : IDOK);
}

// A Yes/No box has no Cancel button, so Escape and the close box do nothing
// and it stays up until Yes or No. Wine instead hides it at once and, once a
// button ends it, returns IDCANCEL.
TEST(MessageBoxTest, EscapeAndCloseDoNothingOnAYesNoBox) {
  bool stayedUp = false;
  Answerer answerer("Yes no box", nullptr, [&](HWND box) {
    SendMessageA(box, WM_CLOSE, 0, 0);
    PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0);
    Sleep(200);
    stayedUp = IsWindow(box) && IsWindowVisible(box);
    press(box, IDNO);
  });
  int result = MessageBoxA(nullptr, "Really?", "Yes no box", MB_YESNO | MB_ICONQUESTION);
  EXPECT_TRUE(answerer.finish().found);
  EXPECT_EQ(stayedUp, !Wine::isHost());
  EXPECT_EQ(result, Wine::isHost() ? IDCANCEL : IDNO);
}

}  // namespace

namespace {

// A dialog that, once up, moves the focus to its second edit, shows a box
// owned by itself, and notes where the focus is when the box has gone.
struct FocusAfterBox {
  HWND focusAfter = nullptr;
  HWND secondEdit = nullptr;
  int boxResult = 0;
};

INT_PTR CALLBACK focusAfterBoxProcedure(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    PostMessageA(dialog, WM_APP, 0, 0);
    return TRUE;
  }
  if (message != WM_APP) return FALSE;
  auto* probe = reinterpret_cast<FocusAfterBox*>(GetWindowLongPtrA(dialog, DWLP_USER));
  probe->secondEdit = GetDlgItem(dialog, 11);
  SetFocus(probe->secondEdit);
  probe->boxResult = MessageBoxA(dialog, "Look here", "Kelvane focus box", MB_OK | MB_ICONINFORMATION);
  probe->focusAfter = GetFocus();
  EndDialog(dialog, 0);
  return TRUE;
}

}  // namespace

// Like any dialog owner, the dialog gets its focus back where it was when the
// box it owns goes away, not on its first control.
TEST(MessageBoxTest, TheOwnerDialogsFocusComesBackWhereItWas) {
  DialogTemplateBuilder form(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME, 160, 60, "Owner");
  form.control(0x80, "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 40, 40, 14)
      .control("EDIT", "first", 10, WS_TABSTOP | WS_BORDER, 4, 4, 100, 14)
      .control("EDIT", "second", 11, WS_TABSTOP | WS_BORDER, 4, 20, 100, 14);
  FocusAfterBox probe;
  Answerer answerer("Kelvane focus box", nullptr, [](HWND box) { press(box, IDOK); });
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), form.get(), nullptr, focusAfterBoxProcedure,
                          reinterpret_cast<LPARAM>(&probe));
  ASSERT_TRUE(answerer.finish().found);
  EXPECT_EQ(probe.boxResult, IDOK);
  EXPECT_EQ(probe.focusAfter, probe.secondEdit);
}
