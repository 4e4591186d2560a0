// The message queue of one thread: posted messages in order, messages sent
// from other threads, the quit flag, timers, and the thread's activation and
// focus. Any thread may post or send into it; only the owner reads it.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/posix/user32/messages/ArrivalPace.h"
#include "platform/posix/user32/messages/BriefLock.h"
#include "platform/posix/user32/messages/MessageFilter.h"
#include "platform/posix/user32/messages/QueueTimer.h"
#include "platform/posix/user32/messages/SentCall.h"

namespace win32posix {

class MessageQueue {
 public:
  explicit MessageQueue(DWORD threadId) : owner(threadId) {}
  DWORD threadId() const { return owner; }

  // From any thread; false once the owner thread has ended. Input messages
  // (keys from a display back end) update the key state as they are read;
  // one posted without a window goes to the focus window of the moment it is read.
  bool post(const MSG& message, bool input = false);
  bool deliver(SentCall* call);
  // The owner thread has ended: everything waiting is dropped, every sender answered with 0.
  void close();

  // The owner thread's side.
  void postQuit(int exitCode);
  SentCall* nextSent();
  // Posted messages first, in order; then WM_QUIT; then a due timer.
  bool retrieve(const MessageFilter& filter, bool remove, MSG* message);
  // Blocks until something arrives that was not there at the last retrieve,
  // a sent message waits, or a timer that the filter accepts falls due.
  void waitForChange(const MessageFilter& filter);
  void purge(HWND window);

  // A sender waiting in SendMessageA: returns null once the call is answered,
  // or a message sent to this thread meanwhile, which the sender must serve.
  SentCall* awaitAnswer(const SentCall& call);
  // Called on the queue of the call's sender; the last thing it touches is
  // the call's `released`, after which the sender may return and its thread end.
  void answer(SentCall& call, LRESULT result);

  UINT_PTR setTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC procedure);
  bool killTimer(HWND window, UINT_PTR id);
  void killTimersOf(HWND window);
  bool hasTimer(HWND window, UINT_PTR id, TIMERPROC procedure);

  HWND activeWindow();
  void setActiveWindow(HWND window);
  HWND focusWindow();
  void setFocusWindow(HWND window);
  bool isKeyDown(int virtualKey);
  // SetKeyboardState: the thread's key state as the caller gives it.
  void setKeyDown(int virtualKey, bool down);
  LONG lastMessageTime();

 private:
  struct Posted {
    MSG message;
    bool input;
  };
  bool retrievePosted(const MessageFilter& filter, bool remove, MSG* message);
  bool retrieveTimer(const MessageFilter& filter, bool remove, MSG* message);
  void noteRead(const Posted& posted);
  // Tells waiters that the queue changed; called after the change, unlocked.
  void news();
  void watchForNews(BriefLock& hold, std::chrono::microseconds budget);

  static constexpr std::size_t cacheLine = 64;

  const DWORD owner;
  // What a message sent from another thread touches is kept together, in
  // two cache lines of its own: each line a sender and the owner both write
  // moves between their processors, so every extra one costs each message.
  //
  // The lock is taken as a BriefLock wherever a sent message's two sides
  // meet (a call put in or taken out, an answer written or looked for, a
  // wait for either): the other side holds it for a moment, and a message
  // that makes the sender sleep for it costs a wake-up on both sides. Posting,
  // closing and the owner's own state (timers, focus, keys) take it plainly:
  // they come at the pace of a user's input or of a window's own work, and
  // a sleep there delays no sent message's turnaround.
  alignas(cacheLine) std::mutex lock;
  SentCalls sent;
  // When the first of the waiting messages came; see `pace`.
  std::chrono::steady_clock::time_point firstSentAt{};
  // Moved on by everything that may end a wait, so that a waiter can watch
  // it for a moment without the lock before it sleeps on `wake`.
  alignas(cacheLine) std::atomic<unsigned> newsCount{0};
  std::condition_variable wake;
  bool changed = false;
  bool closed = false;
  alignas(cacheLine) std::deque<Posted> posted;
  std::vector<QueueTimer> timers;
  // The owner's waits for sent messages; only the owner touches it. They
  // are timed to the moment the first waiting message came, not to when the
  // owner noticed it, which would count its own wake-up.
  ArrivalPace pace;
  bool quitPending = false;
  int quitCode = 0;
  UINT_PTR nextThreadTimerId = 0x7FFF;
  HWND active = nullptr;
  HWND focus = nullptr;
  LONG messageTime = 0;
  std::array<bool, 256> keysDown{};
};

}  // namespace win32posix
