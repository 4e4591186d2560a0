/*
 * Supplies the windows of the framework tests from three classes that differ only in name and
 * procedure. Each class is registered when its first window is asked for, and all windows go
 * through one create function, none of them visible. Foreign windows share a single message log,
 * so a test that needs one window's messages must clear it first.
 */
#include "tests/framework/TestWindows.h"

#include "framework/DialogProcedure.h"
#include "framework/WindowBase.h"
#include "framework/WindowProcedure.h"

namespace testWindows {
namespace {
std::vector<UINT>& received() {
  static std::vector<UINT> messages;
  return messages;
}

LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before default processing, so messages sent from within it come later in the log than
  // their cause.
  received().push_back(message);
  if (message == foreignQuestion) return foreignAnswer;
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK dialogHostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR answer = dialogProcedure(window, message, wParam, lParam);
  // Zero counts as declined, so a handler that wants zero as the result still gets default
  // processing.
  if (answer != FALSE) return answer;
  return DefWindowProcA(window, message, wParam, lParam);
}

// Returns the very pointer it was given, so name must outlive the class users; literals do. A
// failed registration shows up later as a null window from create.
const char* registered(const char* name, WNDPROC procedure) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = name;
  RegisterClassA(&windowClass);
  return name;
}

const char* frameworkClass() {
  // The static initializer runs once per process, which keeps the class from being registered
  // twice.
  static const char* name = registered("Quillon Test Window", &windowProcedure);
  return name;
}

const char* foreignClass() {
  static const char* name = registered("Quillon Test Foreign", &recordingProcedure);
  return name;
}

const char* dialogHostClass() {
  static const char* name = registered("Quillon Test Dialog Host", &dialogHostProcedure);
  return name;
}

HWND create(const char* className, HWND parent, int id, WindowBase* object) {
  DWORD style = parent != nullptr ? WS_CHILD : WS_OVERLAPPEDWINDOW;
  HMENU menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
  // The menu argument holds the identifier only for a child; for a top-level window it would be
  // taken as a menu handle, hence null. The object travels as the creation parameter, which
  // WM_NCCREATE delivers.
  return CreateWindowExA(0, className, "test", style, 0, 0, 200, 100, parent, parent != nullptr ? menu : nullptr,
                         GetModuleHandleA(nullptr), object);
}
}  // namespace

const std::vector<UINT>& foreignMessages() { return received(); }

void clearForeignMessages() { received().clear(); }

WNDPROC foreignProcedure() { return &recordingProcedure; }

HWND createFrameworkWindow(WindowBase* object, HWND parent, int id) {
  return create(frameworkClass(), parent, id, object);
}

HWND createForeignWindow(HWND parent, int id) { return create(foreignClass(), parent, id, nullptr); }

HWND createDialogHost() { return create(dialogHostClass(), nullptr, 0, nullptr); }

}  // namespace testWindows
