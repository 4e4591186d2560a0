// The thread's message queue: posting, retrieval order and filters, WM_QUIT,
// timers, WaitMessage, TranslateMessage and DispatchMessageA.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "MessageLog.h"

namespace {

const char* const queueClass = "Kelvane Queue Test";

// Empties the queue and returns the message numbers in the order they were retrieved. Nothing is
// dispatched, so posted messages don't reach a window procedure. With a null filter it takes the
// messages of all the thread's windows and those posted to the thread itself.
std::vector<UINT> drain(HWND filter = nullptr) {
  std::vector<UINT> messages;
  MSG message;
  while (PeekMessageA(&message, filter, 0, 0, PM_REMOVE)) messages.push_back(message.message);
  return messages;
}

class MessageQueueTest : public ::testing::Test {
 protected:
  // The suites derived from this fixture run this pair as well, so each must unregister the class
  // for the next one to register it again.
  static void SetUpTestSuite() { MessageLog::registerClass(queueClass); }
  static void TearDownTestSuite() { UnregisterClassA(queueClass, GetModuleHandleA(nullptr)); }

  void SetUp() override {
    MessageLog::instance().clear();
    // The queue belongs to the thread, not to the test, so whatever an earlier test left must go
    // before messages are counted.
    drain();
    top = make("top", WS_OVERLAPPEDWINDOW, nullptr, nullptr);
    // For a WS_CHILD window the menu argument carries the control id, here 1.
    child = make("child", WS_CHILD, top, reinterpret_cast<HMENU>(1));
    other = make("other", WS_OVERLAPPEDWINDOW, nullptr, nullptr);
  }
  void TearDown() override {
    // This destroys the child along with its parent, so the child needs no call of its own.
    DestroyWindow(top);
    DestroyWindow(other);
    drain();
    MessageLog::instance().clear();
  }

  static HWND make(const char* role, DWORD style, HWND parent, HMENU id) {
    MessageLog::instance().expectWindow(role);
    // The styles used here lack WS_VISIBLE. A hidden window gets no WM_PAINT, which would
    // otherwise turn up among the messages that drain() returns.
    return CreateWindowExA(0, queueClass, role, style, 0, 0, 100, 100, parent, id, nullptr, nullptr);
  }

  HWND top = nullptr;
  HWND child = nullptr;
  HWND other = nullptr;
};

TEST_F(MessageQueueTest, PostedMessagesComeInOrderAndWmQuitAfterThem) {
  PostMessageA(top, WM_USER + 1, 10, 0);
  PostMessageA(child, WM_USER + 2, 20, 0);
  // Only marks the thread as quitting. GetMessageA makes WM_QUIT from that mark once no posted
  // message is left, so the two messages posted after this line still come before it.
  PostQuitMessage(5);
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 3, 30, 0);
  PostMessageA(top, WM_USER + 4, 40, 0);

  std::vector<UINT> got;
  MSG message;
  // Kept apart from the loop's condition because GetMessageA has three outcomes: positive for a
  // message, 0 for WM_QUIT and -1 for an error. Testing for non-zero would loop on an error.
  BOOL result;
  while ((result = GetMessageA(&message, nullptr, 0, 0)) > 0) got.push_back(message.message);
  EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4}));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 5u);
  EXPECT_EQ(message.hwnd, nullptr);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "WM_QUIT is taken once";
}

// One peek into a queue of four messages. A first and last of 0 mean no range, and `left` lists
// what drain() must still find afterwards, in order.
struct PeekCase {
  const char* name;
  const char* filter;  // "" for none, "thread" for -1, else a window
  UINT first;
  UINT last;
  UINT removal;
  UINT expected;  // 0: nothing is found
  const char* expectedWindow;
  std::vector<UINT> left;
};

class PeekMessageTest : public MessageQueueTest, public ::testing::WithParamInterface<PeekCase> {
 protected:
  // Serves for the filter and for the expected window. An empty name gives null, which as a filter
  // means no restriction and as a result is the window of a thread message. The handle -1 asks
  // PeekMessageA for thread messages alone.
  HWND windowNamed(const std::string& role) {
    if (role == "top") return top;
    if (role == "child") return child;
    if (role == "other") return other;
    if (role == "thread") return reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
    return nullptr;
  }
};

TEST_P(PeekMessageTest, FindsTheFirstMatchingMessage) {
  const PeekCase& c = GetParam();
  PostMessageA(top, WM_USER + 1, 0, 0);
  PostMessageA(child, WM_USER + 2, 0, 0);
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 3, 0, 0);
  PostMessageA(other, WM_USER + 4, 0, 0);

  MSG message{};
  BOOL found = PeekMessageA(&message, windowNamed(c.filter), c.first, c.last, c.removal);
  EXPECT_EQ(found != FALSE, c.expected != 0);
  if (c.expected != 0) {
    EXPECT_EQ(message.message, c.expected);
    EXPECT_EQ(message.hwnd, windowNamed(c.expectedWindow));
  }
  // Shows that the peek took no more than the one message and left the others in their order.
  EXPECT_EQ(drain(), c.left);
}

const UINT U = WM_USER;

// "top" as a filter covers its child too. That case narrows the range to U + 2 because top's own U
// + 1 would otherwise be found first. In the last case "other" has only U + 4, which lies outside
// U + 1 to U + 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeekMessageTest,
    ::testing::Values(PeekCase{"NoRemoveLeavesTheMessage", "", 0, 0, PM_NOREMOVE, U + 1, "top", {U + 1, U + 2, U + 3, U + 4}},
                      PeekCase{"RemoveTakesIt", "", 0, 0, PM_REMOVE, U + 1, "top", {U + 2, U + 3, U + 4}},
                      PeekCase{"RangeSkipsEarlierMessages", "", U + 3, U + 4, PM_REMOVE, U + 3, "", {U + 1, U + 2, U + 4}},
                      PeekCase{"WindowFilterTakesItsChildren", "top", U + 2, U + 2, PM_REMOVE, U + 2, "child",
                               {U + 1, U + 3, U + 4}},
                      PeekCase{"ChildFilterLeavesTheParent", "child", 0, 0, PM_REMOVE, U + 2, "child", {U + 1, U + 3, U + 4}},
                      PeekCase{"MinusOneTakesThreadMessages", "thread", 0, 0, PM_REMOVE, U + 3, "", {U + 1, U + 2, U + 4}},
                      PeekCase{"NothingMatches", "other", U + 1, U + 2, PM_REMOVE, 0, "", {U + 1, U + 2, U + 3, U + 4}}),
    [](const ::testing::TestParamInfo<PeekCase>& tested) { return std::string(tested.param.name); });

TEST_F(MessageQueueTest, ADestroyedWindowTakesItsPostedMessagesAlong) {
  PostMessageA(child, WM_USER + 1, 0, 0);
  PostMessageA(top, WM_USER + 2, 0, 0);
  PostMessageA(child, WM_USER + 3, 0, 0);
  DestroyWindow(child);
  EXPECT_EQ(drain(), std::vector<UINT>{WM_USER + 2});
  SetLastError(0);
  EXPECT_FALSE(PostMessageA(child, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  MSG message;
  // For a window that is gone GetMessageA returns -1, whereas PeekMessageA returns FALSE, the same
  // as for an empty queue.
  EXPECT_EQ(GetMessageA(&message, child, 0, 0), -1);
  EXPECT_FALSE(PeekMessageA(&message, child, 0, 0, PM_REMOVE));
}

// A thread gets its queue with its first call that needs one. The flags fix the order: the
// receiver gives its id and makes no such call until `tried` is set, so the first post must fail.
// It then makes the queue, and the second post must succeed.
TEST_F(MessageQueueTest, ThreadMessagesNeedTheThreadToHaveAQueue) {
  std::atomic<DWORD> threadId{0};
  std::atomic<bool> queueMade{false};
  std::atomic<bool> tried{false};
  // Needs no atomic: the receiver writes it, and the test reads it only after join().
  UINT received = 0;
  std::thread receiver([&] {
    threadId = GetCurrentThreadId();
    while (!tried) std::this_thread::yield();
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    queueMade = true;
    if (GetMessageA(&message, nullptr, 0, 0) > 0) received = message.message;
  });
  while (threadId == 0) std::this_thread::yield();
  EXPECT_FALSE(PostThreadMessageA(threadId, WM_USER + 7, 0, 0));
  tried = true;
  while (!queueMade) std::this_thread::yield();
  EXPECT_TRUE(PostThreadMessageA(threadId, WM_USER + 8, 0, 0));
  receiver.join();
  // Receiving the second number also shows that the failed post wasn't kept for later.
  EXPECT_EQ(received, static_cast<UINT>(WM_USER + 8));
}

TEST_F(MessageQueueTest, WmTimerNamesItsTimer) {
  EXPECT_EQ(SetTimer(top, 7, 20, nullptr), 7u);
  MSG message;
  ASSERT_GT(GetMessageA(&message, top, WM_TIMER, WM_TIMER), 0);
  EXPECT_EQ(message.hwnd, top);
  EXPECT_EQ(message.wParam, 7u);
  // lParam carries the timer's procedure, and SetTimer was given none.
  EXPECT_EQ(message.lParam, 0);
  EXPECT_TRUE(KillTimer(top, 7));
}

// Many periods have passed, yet one WM_TIMER waits, and only after the posted message.
TEST_F(MessageQueueTest, TimerMessagesAreCoalescedAndComeAfterPostedMessages) {
  SetTimer(top, 1, 10, nullptr);
  Sleep(120);
  // WM_TIMER isn't stored in the queue but made on retrieval when no posted message is waiting, so
  // this later post still comes first. Taking WM_TIMER starts a new period, which lets drain()
  // come to an end.
  PostMessageA(top, WM_USER + 1, 0, 0);
  EXPECT_EQ(drain(), (std::vector<UINT>{WM_USER + 1, WM_TIMER}));
  KillTimer(top, 1);
}

TEST_F(MessageQueueTest, PeekingWithoutRemovingLeavesTheTimerDue) {
  SetTimer(top, 1, 10, nullptr);
  // Outlasts the 10 ms period, so the timer is already due when the first peek looks, as
  // PeekMessageA doesn't wait.
  Sleep(40);
  MSG message;
  EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << "removing restarts the period";
  KillTimer(top, 1);
}

TEST_F(MessageQueueTest, KilledTimersAndTimersOfDestroyedWindowsStop) {
  SetTimer(top, 1, 10, nullptr);
  SetTimer(child, 2, 10, nullptr);
  EXPECT_TRUE(KillTimer(top, 1));
  EXPECT_FALSE(KillTimer(top, 1));
  // Timer 2 is never killed by hand; it has to go with its window.
  DestroyWindow(child);
  // Five periods long, so a timer that was still running would show up as a WM_TIMER in drain().
  Sleep(50);
  EXPECT_TRUE(drain().empty());
}

// Global because a timer procedure has no parameter through which a test could pass its own data.
std::vector<UINT_PTR> timerCalls;

void CALLBACK timerProcedure(HWND window, UINT message, UINT_PTR id, DWORD) {
  if (window == nullptr && message == WM_TIMER) timerCalls.push_back(id);
}

TEST_F(MessageQueueTest, AThreadTimerCallsItsProcedureWhenDispatched) {
  timerCalls.clear();
  // Without a window the id passed in doesn't name the timer. The system picks one, and only the
  // returned id can kill it.
  UINT_PTR id = SetTimer(nullptr, 0, 10, timerProcedure);
  ASSERT_NE(id, 0u);
  MSG message;
  ASSERT_GT(GetMessageA(&message, nullptr, WM_TIMER, WM_TIMER), 0);
  EXPECT_EQ(message.hwnd, nullptr);
  EXPECT_EQ(message.wParam, id);
  // The message has no window, so DispatchMessageA calls the procedure whose address is in lParam.
  DispatchMessageA(&message);
  EXPECT_EQ(timerCalls, std::vector<UINT_PTR>{id});
  EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(MessageQueueTest, WaitMessageReturnsWhenAMessageArrives) {
  drain();  // WaitMessage waits for what arrives after the queue was last read
  std::thread poster([this] {
    Sleep(50);
    PostMessageA(top, WM_USER + 5, 0, 0);
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(WaitMessage());
  // The limit is below the poster's 50 ms because its sleep may begin before `start` is taken,
  // which shortens the wait measured here.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  poster.join();
  EXPECT_EQ(drain(), std::vector<UINT>{WM_USER + 5});
}

struct KeyCase {
  UINT message;
  WPARAM key;
  UINT expectedMessage;  // 0: no character
  WPARAM expectedCharacter;
};

class TranslateMessageTest : public MessageQueueTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TranslateMessageTest, PostsTheCharacterOfTheKey) {
  const KeyCase& c = GetParam();
  // The fourth value is lParam, a repeat count of 1, and the character message must carry it on.
  MSG key{top, c.message, c.key, 1, 0, {0, 0}};
  // TRUE even for the left arrow or a key going up, which give no character, so only the queue can
  // tell whether one was posted.
  EXPECT_TRUE(TranslateMessage(&key));
  MSG message{};
  bool found = PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != FALSE;
  ASSERT_EQ(found, c.expectedMessage != 0);
  if (found) {
    EXPECT_EQ(message.message, c.expectedMessage);
    EXPECT_EQ(message.wParam, c.expectedCharacter);
    EXPECT_EQ(message.hwnd, top);
    EXPECT_EQ(message.lParam, 1);
  }
}

// The letters come out in lower case because neither Shift nor Caps Lock is taken to be on: 'A'
// names the key, 'a' is the character.
INSTANTIATE_TEST_SUITE_P(Keys, TranslateMessageTest,
                         ::testing::Values(KeyCase{WM_KEYDOWN, 'A', WM_CHAR, 'a'}, KeyCase{WM_KEYDOWN, '1', WM_CHAR, '1'},
                                           KeyCase{WM_KEYDOWN, VK_RETURN, WM_CHAR, '\r'},
                                           KeyCase{WM_KEYDOWN, VK_ESCAPE, WM_CHAR, 0x1B},
                                           KeyCase{WM_KEYDOWN, VK_SPACE, WM_CHAR, ' '},
                                           KeyCase{WM_KEYDOWN, VK_BACK, WM_CHAR, 0x08},
                                           KeyCase{WM_KEYDOWN, VK_TAB, WM_CHAR, '\t'},
                                           KeyCase{WM_KEYDOWN, VK_LEFT, 0, 0}, KeyCase{WM_KEYDOWN, VK_SHIFT, 0, 0},
                                           KeyCase{WM_SYSKEYDOWN, 'X', WM_SYSCHAR, 'x'}, KeyCase{WM_KEYUP, 'A', 0, 0}));

TEST_F(MessageQueueTest, TranslateMessageIgnoresOtherMessages) {
  MSG message{top, WM_USER, 'A', 0, 0, {0, 0}};
  EXPECT_FALSE(TranslateMessage(&message));
  EXPECT_TRUE(drain().empty());
}

TEST_F(MessageQueueTest, DispatchMessageRunsOnlyThisThreadsWindows) {
  // Throws away the lines recorded while the fixture created its windows, so that the next reading
  // holds only the dispatched message.
  MessageLog::instance().entries();
  MSG message{top, WM_USER + 9, 0, 0, 0, {0, 0}};
  DispatchMessageA(&message);
  EXPECT_EQ(MessageLog::instance().entries(), std::vector<std::string>{"top WM_USER+9"});

  // Starts at 1 so that the 0 expected below has to come from DispatchMessageA.
  LRESULT result = 1;
  DWORD error = 0;
  std::thread stranger([&] {
    SetLastError(0);
    result = DispatchMessageA(&message);
    // The last error is kept per thread, so it must be read here and not after join().
    error = GetLastError();
  });
  stranger.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));
  // The log is shared by all threads, so an empty one shows that the window's procedure didn't run
  // on the other thread either.
  EXPECT_TRUE(MessageLog::instance().entries().empty());
}

}  // namespace
