// Icons and cursors: the program's icon group by id, the system's icons and
// the arrow cursor, and a window's big and small icons (WM_SETICON, WM_GETICON).
#include <gtest/gtest.h>

#include "platform/win32.h"
#include "resources/resource.h"
#include "tests/support/Wine.h"

namespace {

TEST(IconTest, TheProgramsIconGroupLoads) {
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_KELVANE));
  EXPECT_NE(icon, nullptr);
  // LoadIconA hands out shared handles, so a second load must give the same one, and the test has
  // nothing to destroy.
  EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_KELVANE)), icon) << "a shared icon";
}

// FindResourceA's answer for a name that the icon groups lack. Wine reports
// ERROR_RESOURCE_TYPE_NOT_FOUND instead, although the program has an icon group.
TEST(IconTest, AMissingIconFailsWithResourceNameNotFound) {
  // Clears the error first, so that a code left by an earlier call can't pass for this one's.
  SetLastError(0);
  EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999)), nullptr);
  DWORD expected = Wine::isHost() ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_RESOURCE_NAME_NOT_FOUND;
  EXPECT_EQ(GetLastError(), expected);
}

TEST(IconTest, SystemIconsAndTheArrowCursorExist) {
  HICON question = LoadIconA(nullptr, IDI_QUESTION);
  HICON information = LoadIconA(nullptr, IDI_INFORMATION);
  EXPECT_NE(question, nullptr);
  EXPECT_NE(information, nullptr);
  EXPECT_NE(question, information);
  EXPECT_EQ(LoadIconA(nullptr, IDI_QUESTION), question);
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
}

// Adds nothing of its own, so the answers to WM_SETICON and WM_GETICON below are those of
// DefWindowProcA, which keeps the icons for the window.
LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(IconTest, SetIconReturnsThePreviousIconOfThatKind) {
  WNDCLASSA description{};
  description.lpfnWndProc = plainProcedure;
  description.hInstance = GetModuleHandleA(nullptr);
  description.lpszClassName = "Kelvane Icon Test";
  RegisterClassA(&description);
  HWND window = CreateWindowExA(0, "Kelvane Icon Test", "icons", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
  HICON first = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_KELVANE));
  HICON second = LoadIconA(nullptr, IDI_QUESTION);
  // An LPARAM and the LRESULT of SendMessageA are both signed and pointer-sized, so a handle cast
  // this way compares directly with the answer.
  auto asParam = [](HICON icon) { return reinterpret_cast<LPARAM>(icon); };
  // The answer is the icon replaced, and 0 here means that the window had no big icon before.
  EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_BIG, asParam(first)), 0);
  EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_BIG, asParam(second)), asParam(first));
  EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_BIG, 0), asParam(second));
  EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_SMALL, 0), 0) << "only the big icon was set";
  // Still 0 although a big icon is set by now: the two kinds are kept apart, and neither stands in
  // for the other.
  EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_SMALL, asParam(first)), 0);
  EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_SMALL, 0), asParam(first));
  // The window has to go first, since UnregisterClassA fails while a window of the class exists.
  DestroyWindow(window);
  UnregisterClassA("Kelvane Icon Test", GetModuleHandleA(nullptr));
}

}  // namespace
