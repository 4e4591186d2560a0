#include "platform/posix/user32/messages/MessageQueue.h"

#include <algorithm>

#include "platform/posix/user32/messages/BriefLock.h"
#include "platform/posix/user32/messages/BriefSpin.h"

namespace win32posix {
namespace {

using Clock = std::chrono::steady_clock;

// Windows runs timers no faster than every 10 ms.
constexpr UINT minimumInterval = 10;

}  // namespace

bool MessageQueue::post(const MSG& message, bool input) {
  MSG stamped = message;
  stamped.time = GetTickCount();
  {
    std::lock_guard<std::mutex> guard(lock);  // unhurried
    if (closed) return false;
    posted.push_back(Posted{stamped, input});
    changed = true;
  }
  news();
  return true;
}

bool MessageQueue::deliver(SentCall* call) {
  {
    BriefLock hold(lock);  // the owner may be looking for calls, or another sender putting one in
    if (closed) return false;
    if (sent.empty()) firstSentAt = Clock::now();
    sent.push(call);
  }
  news();
  return true;
}

void MessageQueue::close() {
  SentCalls unanswered;
  {
    std::lock_guard<std::mutex> guard(lock);  // seldom
    closed = true;
    std::swap(unanswered, sent);
    posted.clear();
    timers.clear();
  }
  news();
  while (SentCall* call = unanswered.pop()) call->sender->answer(*call, 0);
}

void MessageQueue::postQuit(int exitCode) {
  {
    std::lock_guard<std::mutex> guard(lock);  // seldom
    quitPending = true;
    quitCode = exitCode;
    changed = true;
  }
  news();
}

SentCall* MessageQueue::nextSent() {
  BriefLock hold(lock);  // a sender may be putting its call in
  return sent.pop();
}

bool MessageQueue::retrieve(const MessageFilter& filter, bool remove, MSG* message) {
  BriefLock hold(lock);  // a sender may be putting its call in
  changed = false;
  if (retrievePosted(filter, remove, message)) return true;
  // WM_QUIT ignores the filter, as documented (Wine applies the number range to it).
  if (quitPending) {
    *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0, GetTickCount(), {0, 0}};
    if (remove) quitPending = false;
    return true;
  }
  return retrieveTimer(filter, remove, message);
}

bool MessageQueue::retrievePosted(const MessageFilter& filter, bool remove, MSG* message) {
  // Posted messages come before input, as on Windows: the character that
  // TranslateMessage posts for a key is read before the next key.
  // Keyboard input posted without a window goes to the window that has the
  // focus when it is read, as on Windows: keys typed ahead follow the focus
  // that the keys before them moved.
  auto addressed = [&](const Posted& p) {
    MSG m = p.message;
    if (p.input && m.hwnd == nullptr) m.hwnd = focus != nullptr ? focus : active;
    return m;
  };
  auto first = [&](bool input) {
    return std::find_if(posted.begin(), posted.end(),
                        [&](const Posted& p) { return p.input == input && filter.accepts(addressed(p)); });
  };
  auto it = first(false);
  if (it == posted.end()) it = first(true);
  if (it == posted.end()) return false;
  *message = addressed(*it);
  if (remove) {
    messageTime = static_cast<LONG>(it->message.time);
    noteRead(*it);
    posted.erase(it);
  }
  return true;
}

bool MessageQueue::retrieveTimer(const MessageFilter& filter, bool remove, MSG* message) {
  if (!filter.acceptsNumber(WM_TIMER)) return false;
  Clock::time_point now = Clock::now();
  QueueTimer* chosen = nullptr;
  for (QueueTimer& timer : timers) {
    if (timer.due <= now && filter.acceptsWindow(timer.window) && (chosen == nullptr || timer.due < chosen->due)) {
      chosen = &timer;
    }
  }
  if (chosen == nullptr) return false;
  *message = MSG{chosen->window, WM_TIMER, chosen->id, reinterpret_cast<LPARAM>(chosen->procedure), GetTickCount(),
                 {0, 0}};
  if (remove) {
    chosen->due = now + std::chrono::milliseconds(chosen->interval);
    messageTime = static_cast<LONG>(message->time);
  }
  return true;
}

void MessageQueue::noteRead(const Posted& read) {
  if (!read.input) return;
  const MSG& m = read.message;
  bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
  bool up = m.message == WM_KEYUP || m.message == WM_SYSKEYUP;
  if ((down || up) && m.wParam < keysDown.size()) keysDown[m.wParam] = down;
}

// After the lock is released: a waiter that sees the count move takes the
// lock at once, and would only find it still held.
void MessageQueue::news() {
  newsCount.fetch_add(1, std::memory_order_release);
  wake.notify_all();
}

// Called with the lock held and the awaited thing not there; returns with
// the lock held again, to look once more before sleeping.
void MessageQueue::watchForNews(BriefLock& hold, std::chrono::microseconds budget) {
  unsigned seen = newsCount.load(std::memory_order_relaxed);
  hold.unlock();
  BriefSpin::until([&] { return newsCount.load(std::memory_order_acquire) != seen; }, budget);
  hold.lock();  // the news came after its bringer let go; another sender may hold it
}

// A brief watch first; then, when this thread serves a steady sender, a
// sleep until a little before the next message is due and another watch;
// only then the sleep that news or a timer ends.
void MessageQueue::waitForChange(const MessageFilter& filter) {
  BriefLock hold(lock);  // a sender may be putting its call in
  std::unique_lock<std::mutex>& guard = hold.waitable();
  auto arrived = [&] { return changed || !sent.empty() || closed; };
  if (arrived()) return;
  watchForNews(hold, BriefSpin::forNextMessage);
  if (arrived()) return;
  const Clock::time_point start = Clock::now();
  bool alarmed = false;
  while (!arrived()) {
    bool anyTimer = false;
    Clock::time_point next{};
    if (filter.acceptsNumber(WM_TIMER)) {
      for (const QueueTimer& timer : timers) {
        if (!filter.acceptsWindow(timer.window)) continue;
        if (!anyTimer || timer.due < next) next = timer.due;
        anyTimer = true;
      }
    }
    Clock::time_point alarm{};
    if (!alarmed && pace.alarm(start, &alarm) && (!anyTimer || alarm < next)) {
      alarmed = true;
      ArrivalPace::keepTimersPrecise();
      if (wake.wait_until(guard, alarm) == std::cv_status::timeout && !arrived()) {
        watchForNews(hold, ArrivalPace::watch);
      }
      continue;
    }
    if (!anyTimer) {
      wake.wait(guard);
    } else if (next <= Clock::now() || wake.wait_until(guard, next) == std::cv_status::timeout) {
      return;
    }
  }
  if (!sent.empty()) pace.learn(start, firstSentAt);
}

void MessageQueue::purge(HWND window) {
  std::lock_guard<std::mutex> guard(lock);  // seldom
  posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const Posted& p) { return p.message.hwnd == window; }),
               posted.end());
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const QueueTimer& t) { return t.window == window; }),
               timers.end());
  if (active == window) active = nullptr;
  if (focus == window) focus = nullptr;
}

SentCall* MessageQueue::awaitAnswer(const SentCall& call) {
  BriefLock hold(lock);  // the answerer may be writing the answer, or a sender putting its call in
  auto ready = [&] { return call.answered || !sent.empty(); };
  if (!ready()) watchForNews(hold, BriefSpin::forAnswer);
  wake.wait(hold.waitable(), ready);
  if (call.answered) return nullptr;
  return sent.pop();
}

void MessageQueue::answer(SentCall& call, LRESULT result) {
  {
    BriefLock hold(lock);  // the sender may be looking whether its answer came
    call.result = result;
    call.answered = true;
  }
  news();
  call.released.store(true, std::memory_order_release);
}

UINT_PTR MessageQueue::setTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC procedure) {
  std::lock_guard<std::mutex> guard(lock);  // seldom
  auto existing = std::find_if(timers.begin(), timers.end(),
                               [&](const QueueTimer& t) { return t.window == window && t.id == id; });
  if (window == nullptr && existing == timers.end()) {
    // A thread timer gets an identifier of its own unless it names one that exists.
    auto taken = [&](UINT_PTR candidate) {
      return std::any_of(timers.begin(), timers.end(),
                         [&](const QueueTimer& t) { return t.window == nullptr && t.id == candidate; });
    };
    do {
      id = nextThreadTimerId;
      nextThreadTimerId = nextThreadTimerId > 1 ? nextThreadTimerId - 1 : 0x7FFF;
    } while (taken(id));
  }
  QueueTimer timer;
  timer.window = window;
  timer.id = id;
  timer.interval = std::max(interval, minimumInterval);
  timer.procedure = procedure;
  timer.due = Clock::now() + std::chrono::milliseconds(timer.interval);
  if (existing != timers.end()) {
    *existing = timer;
  } else {
    timers.push_back(timer);
  }
  return id;
}

bool MessageQueue::killTimer(HWND window, UINT_PTR id) {
  std::lock_guard<std::mutex> guard(lock);  // seldom
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const QueueTimer& t) { return t.window == window && t.id == id; });
  if (it == timers.end()) return false;
  timers.erase(it);
  return true;
}

void MessageQueue::killTimersOf(HWND window) {
  std::lock_guard<std::mutex> guard(lock);  // seldom
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const QueueTimer& t) { return t.window == window; }),
               timers.end());
}

bool MessageQueue::hasTimer(HWND window, UINT_PTR id, TIMERPROC procedure) {
  std::lock_guard<std::mutex> guard(lock);  // seldom
  return std::any_of(timers.begin(), timers.end(), [&](const QueueTimer& t) {
    return t.window == window && t.id == id && t.procedure == procedure;
  });
}

HWND MessageQueue::activeWindow() {
  std::lock_guard<std::mutex> guard(lock);  // seldom
  return active;
}

void MessageQueue::setActiveWindow(HWND window) {
  std::lock_guard<std::mutex> guard(lock);  // seldom
  active = window;
}

HWND MessageQueue::focusWindow() {
  std::lock_guard<std::mutex> guard(lock);  // seldom
  return focus;
}

void MessageQueue::setFocusWindow(HWND window) {
  std::lock_guard<std::mutex> guard(lock);  // seldom
  focus = window;
}

bool MessageQueue::isKeyDown(int virtualKey) {
  std::lock_guard<std::mutex> guard(lock);  // seldom
  return virtualKey >= 0 && virtualKey < static_cast<int>(keysDown.size()) &&
         keysDown[static_cast<size_t>(virtualKey)];
}

void MessageQueue::setKeyDown(int virtualKey, bool down) {
  std::lock_guard<std::mutex> guard(lock);  // seldom
  if (virtualKey >= 0 && virtualKey < static_cast<int>(keysDown.size())) keysDown[static_cast<size_t>(virtualKey)] = down;
}

LONG MessageQueue::lastMessageTime() {
  std::lock_guard<std::mutex> guard(lock);  // seldom
  return messageTime;
}

}  // namespace win32posix
