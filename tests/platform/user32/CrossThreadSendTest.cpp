// SendMessageA across threads: the procedure runs on the window's own thread
// while the sender waits, and a waiting sender serves what is sent to it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"

namespace {

const char* const crossClass = "Kelvane Cross Thread Test";

constexpr UINT answerMessage = WM_USER;      // answers 40 + wParam
constexpr UINT pingMessage = WM_USER + 1;    // sends pongMessage to the window in lParam
constexpr UINT pongMessage = WM_USER + 2;    // answers 7
constexpr UINT stallMessage = WM_USER + 3;   // keeps the thread busy, then destroys the window

std::atomic<DWORD> answeringThread{0};
std::atomic<DWORD> pongThread{0};
std::atomic<DWORD> textThread{0};
std::atomic<int> answerCalls{0};
std::atomic<bool> stalling{false};

LRESULT CALLBACK crossProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case answerMessage:
      answeringThread = GetCurrentThreadId();
      ++answerCalls;
      return 40 + static_cast<LRESULT>(wParam);
    case pingMessage:
      return SendMessageA(reinterpret_cast<HWND>(lParam), pongMessage, 0, 0) * 10;
    case pongMessage:
      pongThread = GetCurrentThreadId();
      return 7;
    case stallMessage:
      stalling = true;
      Sleep(200);
      DestroyWindow(window);
      return 0;
    case WM_GETTEXT:
      textThread = GetCurrentThreadId();
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND makeWindow(const char* caption) {
  return CreateWindowExA(0, crossClass, caption, WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                         nullptr);
}

// A thread that owns one window and runs a message loop until it is told to quit.
class WindowThread {
 public:
  WindowThread() {
    worker = std::thread([this] {
      window = makeWindow("worker");
      id = GetCurrentThreadId();
      ready = true;
      MSG message;
      while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
      DestroyWindow(window);
    });
    while (!ready) std::this_thread::yield();
  }
  ~WindowThread() {
    PostThreadMessageA(id, WM_QUIT, 0, 0);
    worker.join();
  }
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  HWND window = nullptr;
  DWORD id = 0;

 private:
  std::thread worker;
  std::atomic<bool> ready{false};
};

class CrossThreadSendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = crossProcedure;
    description.hInstance = GetModuleHandleA(nullptr);
    description.lpszClassName = crossClass;
    RegisterClassExA(&description);
  }
  static void TearDownTestSuite() { UnregisterClassA(crossClass, GetModuleHandleA(nullptr)); }
  void SetUp() override {
    answeringThread = pongThread = textThread = 0;
    answerCalls = 0;
    stalling = false;
  }
};

TEST_F(CrossThreadSendTest, TheProcedureRunsOnTheOwnerThread) {
  WindowThread worker;
  EXPECT_EQ(SendMessageA(worker.window, answerMessage, 2, 0), 42);
  EXPECT_EQ(answeringThread.load(), worker.id);
  EXPECT_NE(worker.id, GetCurrentThreadId());
  DWORD process = 0;
  EXPECT_EQ(GetWindowThreadProcessId(worker.window, &process), worker.id);
  EXPECT_EQ(process, GetCurrentProcessId());
}

TEST_F(CrossThreadSendTest, AWaitingSenderServesWhatIsSentBackToIt) {
  WindowThread worker;
  HWND mine = makeWindow("main");
  EXPECT_EQ(SendMessageA(worker.window, pingMessage, 0, reinterpret_cast<LPARAM>(mine)), 70);
  EXPECT_EQ(pongThread.load(), GetCurrentThreadId());
  DestroyWindow(mine);
}

TEST_F(CrossThreadSendTest, TwoThreadsSendingToEachOtherAtOnceBothGetAnswers) {
  for (int round = 0; round < 20; ++round) {
    std::atomic<HWND> windows[2] = {{nullptr}, {nullptr}};
    std::atomic<int> sent{0};
    LRESULT results[2] = {0, 0};
    auto side = [&](int me) {
      windows[me] = makeWindow("side");
      while (windows[1 - me] == nullptr) std::this_thread::yield();
      results[me] = SendMessageA(windows[1 - me], answerMessage, static_cast<WPARAM>(me), 0);
      ++sent;
      MSG message;
      while (sent < 2) PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);  // keeps serving the other side
      DestroyWindow(windows[me]);
    };
    std::thread first(side, 0), second(side, 1);
    first.join();
    second.join();
    EXPECT_EQ(results[0], 40);
    EXPECT_EQ(results[1], 41);
  }
}

// Senders that follow one another closely, as a worker updating a progress
// window does, each get their own answer, and one that is sent back to while
// it waits is served in time; a wake-up lost between them would hang here.
TEST_F(CrossThreadSendTest, ManySendersInQuickSuccessionEachGetTheirOwnAnswers) {
  constexpr int senders = 4;
  constexpr int sendsEach = 2000;
  WindowThread worker;
  std::vector<int> wrong(senders, 0);
  std::vector<std::thread> threads;
  for (int k = 0; k < senders; ++k) {
    threads.emplace_back([&, k] {
      HWND mine = makeWindow("sender");
      for (int i = 0; i < sendsEach; ++i) {
        auto tag = static_cast<WPARAM>(k * sendsEach + i);
        if (SendMessageA(worker.window, answerMessage, tag, 0) != 40 + static_cast<LRESULT>(tag)) ++wrong[k];
        if (i % 100 == 0 && SendMessageA(worker.window, pingMessage, 0, reinterpret_cast<LPARAM>(mine)) != 70) {
          ++wrong[k];
        }
      }
      DestroyWindow(mine);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(senders, 0));
  EXPECT_EQ(answerCalls.load(), senders * sendsEach);
}

// A sender's thread may end the moment its answer is in, taking its queue
// with it, while the owner that answered is still telling that queue so:
// under the address sanitizer a touch of the freed queue fails this test.
TEST_F(CrossThreadSendTest, ASendersThreadMayEndAsSoonAsItsAnswerIsIn) {
  constexpr int senders = 200;
  WindowThread worker;
  int wrong = 0;
  for (int k = 0; k < senders; ++k) {
    LRESULT answer = 0;
    std::thread sender([&] { answer = SendMessageA(worker.window, answerMessage, static_cast<WPARAM>(k), 0); });
    sender.join();
    if (answer != 40 + k) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(answerCalls.load(), senders);
}

TEST_F(CrossThreadSendTest, AMessageForAWindowDestroyedMeanwhileReturnsZero) {
  WindowThread worker;
  PostMessageA(worker.window, stallMessage, 0, 0);
  while (!stalling) std::this_thread::yield();
  // Sent while the owner is busy; by the time it is served, the window is gone.
  EXPECT_EQ(SendMessageA(worker.window, answerMessage, 0, 0), 0);
  EXPECT_EQ(answerCalls.load(), 0);
  EXPECT_FALSE(IsWindow(worker.window));
}

TEST_F(CrossThreadSendTest, ASenderIsReleasedWhenTheOwnerThreadEnds) {
  std::atomic<HWND> window{nullptr};
  std::thread owner([&] {
    window = makeWindow("short-lived");
    Sleep(150);  // never reads its queue
  });
  while (window == nullptr) std::this_thread::yield();
  EXPECT_EQ(SendMessageA(window, answerMessage, 0, 0), 0);
  owner.join();
  EXPECT_EQ(answerCalls.load(), 0);
}

TEST_F(CrossThreadSendTest, WindowTextsOfAnotherThreadGoThroughItsProcedure) {
  WindowThread worker;
  char text[32] = "";
  EXPECT_EQ(GetWindowTextA(worker.window, text, sizeof text), 6);
  EXPECT_STREQ(text, "worker");
  EXPECT_EQ(textThread.load(), worker.id);
  EXPECT_TRUE(SetWindowTextA(worker.window, "renamed"));
  EXPECT_EQ(GetWindowTextLengthA(worker.window), 7);
}

TEST_F(CrossThreadSendTest, APostedMessageIsDispatchedByTheOwnerThread) {
  WindowThread worker;
  EXPECT_TRUE(PostMessageA(worker.window, answerMessage, 0, 0));
  while (answerCalls == 0) std::this_thread::yield();
  EXPECT_EQ(answeringThread.load(), worker.id);
}

// A sender that keeps a steady pace, as a copy job's worker does, teaches
// the owner thread when to be awake; whatever it learned, a message posted
// to the owner, a send after a long pause and sends at another pace are
// still handled, each in its turn.
TEST_F(CrossThreadSendTest, ASenderKeepingAPaceStillLeavesTheOwnerHearingEverythingElse) {
  WindowThread worker;
  auto busyFor = [](std::chrono::microseconds span) {
    auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {
    }
  };
  int wrong = 0;
  for (int gapMicroseconds : {60, 200, 20}) {
    for (int i = 0; i < 300; ++i) {
      busyFor(std::chrono::microseconds(gapMicroseconds));
      if (SendMessageA(worker.window, answerMessage, static_cast<WPARAM>(i), 0) != 40 + i) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  int before = answerCalls.load();
  ASSERT_TRUE(PostMessageA(worker.window, answerMessage, 0, 0));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (answerCalls.load() == before && std::chrono::steady_clock::now() < deadline) Sleep(1);
  EXPECT_EQ(answerCalls.load(), before + 1);
  Sleep(50);
  EXPECT_EQ(SendMessageA(worker.window, answerMessage, 5, 0), 45);
}

}  // namespace

#ifndef _WIN32
#include "platform/posix/user32/messages/ArrivalPace.h"

namespace {

using win32posix::ArrivalPace;
using std::chrono::microseconds;

// What the owner of a queue learns from the waits it has seen: each row feeds
// waits of so many microseconds and names the alarm it sets for the next wait
// (microseconds after its start), or none.
TEST(ArrivalPace, LearnsASteadySendersPaceAndForgetsItWhenThePaceEnds) {
  struct Row {
    const char* what;
    std::vector<int> waits;
    int alarmAt;  // -1: no alarm
  };
  const int lead = 15;
  const Row rows[] = {
      {"nothing seen yet", {}, -1},
      {"one wait is a pace to try", {50}, 50 - lead},
      {"a steady pace", {50, 52, 48, 50}, 50 - lead},
      {"a stray wait leaves the pace", {50, 50, 50, 400}, 50 - lead},
      {"three strays in a row are a new pace", {50, 50, 400, 400, 400}, 400 - lead},
      {"a long wait is no sender's pace", {50, 50, 5000}, -1},
      {"and a pace after it is learned again", {50, 5000, 80}, 80 - lead},
  };
  for (const Row& row : rows) {
    ArrivalPace pace;
    ArrivalPace::Clock::time_point start{};
    for (int wait : row.waits) pace.learn(start, start + microseconds(wait));
    ArrivalPace::Clock::time_point at{};
    bool set = pace.alarm(start, &at);
    EXPECT_EQ(set, row.alarmAt >= 0) << row.what;
    if (set && row.alarmAt >= 0) {
      auto after = std::chrono::duration_cast<microseconds>(at - start).count();
      EXPECT_NEAR(after, row.alarmAt, 2) << row.what;
    }
  }
}

}  // namespace
#endif
