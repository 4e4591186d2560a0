#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "framework/AppBase.h"
#include "framework/HandleMap.h"
#include "framework/ModelessDialogList.h"
#include "framework/WindowBase.h"
#include "platform/win32.h"

namespace {

// The messages of interest that reached a window procedure, in order.
std::vector<UINT> delivered;

LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_CHAR || message == WM_APP) delivered.push_back(message);
  return DefWindowProcA(window, message, wParam, lParam);
}

const char* recordingClass() {
  static const ATOM atom = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = recordingProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "MessagePumpTest Recording";
    return RegisterClassA(&windowClass);
  }();
  EXPECT_NE(atom, 0);
  return "MessagePumpTest Recording";
}

class PlainWindow {
 public:
  explicit PlainWindow(HWND parent = nullptr) {
    handle = CreateWindowExA(0, recordingClass(), "", parent != nullptr ? WS_CHILD : WS_OVERLAPPED, 0, 0, 100, 100,
                             parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(handle, nullptr);
  }
  ~PlainWindow() { DestroyWindow(handle); }
  PlainWindow(const PlainWindow&) = delete;
  PlainWindow& operator=(const PlainWindow&) = delete;

  HWND handle;
};

// A window object that notes what the pump asks it and consumes one message.
class ConsumingObject : public WindowBase {
 public:
  bool preTranslateMessage(MSG* message) override {
    asked.push_back(message->message);
    return message->message == consumed;
  }

  UINT consumed = 0;
  std::vector<UINT> asked;
};

// Maps the object to the window for one scope.
class Mapping {
 public:
  Mapping(HWND window, WindowBase* object) : mapped(window) {
    object->handle = window;
    HandleMap::insert(window, object);
  }
  ~Mapping() { HandleMap::remove(mapped); }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;

 private:
  HWND mapped;
};

class PumpApp : public AppBase {};

// A key press, which TranslateMessage turns into a WM_CHAR posted behind it,
// and a marker; then the loop runs until the quit posted behind both.
int pumpKeyPressAndMarker(HWND window) {
  delivered.clear();
  PostMessageA(window, WM_KEYDOWN, 'A', 0x001E0001);
  PostMessageA(window, WM_APP, 0, 0);
  PostQuitMessage(7);
  PumpApp app;
  return app.run();
}

// Lists the window in ModelessDialogList for one scope, as a modeless dialog's
// window is listed. IsDialogMessageA takes any window as the dialog.
class Listing {
 public:
  explicit Listing(HWND window) : listed(window) {
    ModelessDialogList::lock();
    ModelessDialogList::insert(window);
    ModelessDialogList::unlock();
  }
  ~Listing() {
    ModelessDialogList::lock();
    ModelessDialogList::remove(listed);
    ModelessDialogList::unlock();
  }
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;

 private:
  HWND listed;
};

enum class Role { none, parent, child };

struct PumpCase {
  const char* name;
  Role mapped;
  UINT consumed;
  Role listed;
  bool toChild;
  std::vector<UINT> asked;
  std::vector<UINT> delivered;
};

// Every message arrives once: a message that IsDialogMessageA has processed
// must not be translated and dispatched a second time.
TEST(MessagePump, AsksTheMappedObjectThenTheListedDialogsThenTranslatesAndDispatches) {
  const std::vector<UINT> all = {WM_KEYDOWN, WM_APP, WM_CHAR};
  const std::vector<PumpCase> cases = {
      {"window without an object", Role::none, 0, Role::none, false, {}, all},
      {"object declines", Role::parent, 0, Role::none, false, all, all},
      // Consumed: neither translated nor dispatched, so no WM_CHAR follows.
      {"object consumes the key", Role::parent, WM_KEYDOWN, Role::none, false, {WM_KEYDOWN, WM_APP}, {WM_APP}},
      // Only the object of the message's own window is asked, not its parent's.
      {"child of a window with an object", Role::parent, WM_KEYDOWN, Role::none, true, {}, all},
      {"child of a listed window", Role::none, 0, Role::parent, true, {}, all},
      {"listed window's object consumes the key",
       Role::parent,
       WM_KEYDOWN,
       Role::parent,
       false,
       {WM_KEYDOWN, WM_APP},
       {WM_APP}},
      {"parent of a listed window", Role::none, 0, Role::child, false, {}, all},
  };
  for (const PumpCase& row : cases) {
    SCOPED_TRACE(row.name);
    PlainWindow parent;
    PlainWindow child(parent.handle);
    auto windowOf = [&](Role role) { return role == Role::parent ? parent.handle : child.handle; };
    ConsumingObject object;
    object.consumed = row.consumed;
    std::unique_ptr<Mapping> mapping;
    if (row.mapped != Role::none) mapping = std::make_unique<Mapping>(windowOf(row.mapped), &object);
    std::unique_ptr<Listing> listing;
    if (row.listed != Role::none) listing = std::make_unique<Listing>(windowOf(row.listed));

    EXPECT_EQ(pumpKeyPressAndMarker(row.toChild ? child.handle : parent.handle), 7);
    EXPECT_EQ(object.asked, row.asked);
    EXPECT_EQ(delivered, row.delivered);
  }
}

// With no modeless dialog open, the pump must not wait for the list's lock:
// another thread holds it while a message is pumped, and lets go only when the
// message has been delivered or after a long wait, whichever comes first.
TEST(MessagePump, TakesNoLockOfAnEmptyModelessDialogList) {
  ASSERT_EQ(ModelessDialogList::count(), 0);
  PlainWindow window;
  std::atomic<bool> held{false};
  std::atomic<bool> pumped{false};
  std::atomic<bool> releasedEarly{false};
  std::thread holder([&] {
    ModelessDialogList::lock();
    held = true;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!pumped && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    releasedEarly = !pumped;
    ModelessDialogList::unlock();
  });
  while (!held) std::this_thread::yield();

  delivered.clear();
  PostMessageA(window.handle, WM_APP, 0, 0);
  PumpApp app;
  MSG message{};
  EXPECT_TRUE(app.pumpMessage(&message));
  pumped = true;
  holder.join();

  EXPECT_EQ(delivered, std::vector<UINT>{WM_APP});
  EXPECT_FALSE(releasedEarly);
}

}  // namespace
