/*
 * Creates controls as children of one window and keeps what they tell it: their WM_COMMAND
 * messages reach its procedure, which appends each to a list kept for the whole program. The
 * constructor and add empty that list, so a test sees only what follows its last setup; take and
 * count hand it over and leave it empty. The list and the last sender belong to no single object,
 * so two parents alive together share them.
 */
#include "ControlParent.h"

#include <mutex>

namespace {

const char* const parentClass = "Kelvane Control Parent";

HWND sender = nullptr;

std::vector<Notification>& received() {
  static std::vector<Notification> notifications;
  return notifications;
}

LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    received().push_back({LOWORD(wParam), HIWORD(wParam)});
    sender = reinterpret_cast<HWND>(lParam);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void registerOnce() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASSA description{};
    description.lpfnWndProc = recordingProcedure;
    description.hInstance = GetModuleHandleA(nullptr);
    description.lpszClassName = parentClass;
    RegisterClassA(&description);
  });
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Notification& notification) {
  return out << "{" << notification.id << ", 0x" << std::hex << notification.code << std::dec << "}";
}

ControlParent::ControlParent() {
  registerOnce();
  parent = CreateWindowExA(0, parentClass, "controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  received().clear();
}

ControlParent::~ControlParent() {
  DestroyWindow(parent);
  received().clear();
}

HWND ControlParent::add(const char* className, const char* text, DWORD style, int id, int width, int height) {
  HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  // Creation may itself make a control notify, and a test should not find that in its list.
  received().clear();
  return control;
}

std::vector<Notification> ControlParent::take() {
  std::vector<Notification> taken;
  taken.swap(received());
  return taken;
}

int ControlParent::count(int code) {
  int found = 0;
  // Goes through take: with one EN_UPDATE and one EN_CHANGE recorded, count(EN_CHANGE) gives 1 and
  // a count(EN_UPDATE) after it gives 0.
  for (const Notification& notification : take()) found += notification.code == code ? 1 : 0;
  return found;
}

HWND ControlParent::lastSender() const { return sender; }
