#include "tests/support/DialogDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "tests/support/MessageBoxView.h"
#include "tests/support/TopLevelWindows.h"
#include "tests/support/WindowInspector.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD pollMilliseconds = 10;
// Ending dialogs after a failure: often enough to be quick, rarely enough
// not to flood a dialog that takes its time to go (a progress dialog ends
// only when its job has stopped).
constexpr DWORD dismissMilliseconds = 100;

// Buttons pressed to end a dialog after a failure: Cancel, No and Abort back
// out of whatever the dialog asks; OK only where there is nothing else, as in
// an information box.
constexpr int dismissingButtons[] = {IDCANCEL, IDNO, IDABORT, IDOK};

LPARAM handleParameter(HWND window) { return reinterpret_cast<LPARAM>(window); }

std::string describeControl(HWND control) {
  return "control " + std::to_string(GetDlgCtrlID(control)) + " (" + WindowInspector::className(control) + " " +
         WindowInspector::quoted(WindowInspector::text(control)) + ")";
}

// Why a user could not do what a step needs to do with the window or its
// control `id` (0: the window itself) right now; empty when nothing stops it.
std::string obstacle(HWND window, int id, bool forUse, HWND& target) {
  if (!IsWindow(window)) return "the window " + WindowInspector::handleText(window) + " no longer exists";
  auto where = [window] { return WindowInspector::describe(window); };
  target = id == 0 ? window : GetDlgItem(window, id);
  if (target == nullptr) return where() + " has no control " + std::to_string(id);
  if (!forUse) return {};
  if (!IsWindowVisible(window)) return where() + " is hidden";
  if (!IsWindowEnabled(window)) return where() + " is disabled";
  if (target == window) return {};
  if (!IsWindowVisible(target)) return describeControl(target) + " of " + where() + " is hidden";
  if (!IsWindowEnabled(target)) return describeControl(target) + " of " + where() + " is disabled";
  return {};
}

void dismiss(HWND dialog) {
  for (int id : dismissingButtons) {
    HWND button = GetDlgItem(dialog, id);
    if (button != nullptr && IsWindowEnabled(button)) {
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), handleParameter(button));
      return;
    }
  }
  PostMessageA(dialog, WM_CLOSE, 0, 0);
}

bool overlap(const std::vector<HWND>& a, const std::vector<HWND>& b) {
  for (HWND window : a) {
    for (HWND other : b) {
      if (window == other) return true;
    }
  }
  return false;
}

}  // namespace

DialogDriver::DialogDriver(Script script, std::chrono::milliseconds limit)
    : timeout(limit), worker([this, body = std::move(script)] { run(body); }) {}

DialogDriver::~DialogDriver() { finish(); }

void DialogDriver::finish() {
  if (!worker.joinable()) return;
  finishing = true;
  // The script may be sending to a window of this thread (reading a dialog
  // that has just ended, describing an owner window for a report); a plain
  // join would leave it waiting for an answer for ever. PM_NOREMOVE answers
  // sent messages and leaves the posted ones to whoever comes next.
  MSG message;
  while (!scriptEnded) {
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    Sleep(1);
  }
  worker.join();
  for (const std::string& failure : failures) ADD_FAILURE() << "DialogDriver: " << failure;
  failures.clear();
}

void DialogDriver::run(const Script& script) {
  script(*this);
  if (!failed) watchAfterScript();
  scriptEnded = true;
}

// A dialog that stays open for a whole timeout after the script has ended
// has nobody left to answer it: the test would hang in its modal loop.
void DialogDriver::watchAfterScript() {
  std::vector<HWND> openBefore = TopLevelWindows::openDialogs();
  Clock::time_point deadline = Clock::now() + timeout;
  while (!finishing) {
    if (Clock::now() >= deadline) {
      std::vector<HWND> openNow = TopLevelWindows::openDialogs();
      if (overlap(openBefore, openNow)) {
        fail("the script has ended, but the code under test has not returned " + std::to_string(timeout.count()) +
             " ms later; windows of this process:" + TopLevelWindows::report());
        return;
      }
      openBefore = openNow;
      deadline = Clock::now() + timeout;
    }
    Sleep(pollMilliseconds);
  }
}

bool DialogDriver::waitFor(const WindowQuery& query) {
  if (failed) return false;
  HWND found = waitForWindow("waitFor", query);
  if (found != nullptr) current = found;
  return found != nullptr;
}

bool DialogDriver::waitGone() {
  if (failed) return false;
  if (current == nullptr) {
    fail("waitGone: there is no window to wait for; waitFor one first");
    return false;
  }
  HWND window = current;
  current = nullptr;
  return waitUntilGone("waitGone", window);
}

bool DialogDriver::waitUntil(const std::string& what, const std::function<bool()>& condition) {
  if (failed) return false;
  Wait end = poll(condition);
  if (end != Wait::done)
    fail("waitUntil: " + waitedInVain(end, what) + "; windows of this process:" + TopLevelWindows::report());
  return end == Wait::done;
}

std::string DialogDriver::caption() {
  HWND window = control("caption()", 0, Access::read);
  return window != nullptr ? WindowInspector::text(window) : std::string();
}

std::string DialogDriver::text(int id) {
  HWND item = control("text(" + std::to_string(id) + ")", id, Access::read);
  return item != nullptr ? WindowInspector::text(item) : std::string();
}

bool DialogDriver::isChecked(int id) {
  HWND item = control("isChecked(" + std::to_string(id) + ")", id, Access::read);
  return item != nullptr && SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool DialogDriver::isEnabled(int id) {
  HWND item = control("isEnabled(" + std::to_string(id) + ")", id, Access::read);
  return item != nullptr && IsWindowEnabled(item);
}

std::vector<DialogDriver::Control> DialogDriver::controls() {
  std::vector<Control> found;
  HWND window = control("controls()", 0, Access::read);
  if (window == nullptr) return found;
  for (HWND child : WindowInspector::children(window)) {
    found.push_back({GetDlgCtrlID(child), WindowInspector::className(child), WindowInspector::text(child),
                     IsWindowVisible(child) != FALSE, IsWindowEnabled(child) != FALSE});
  }
  return found;
}

void DialogDriver::setText(int id, const std::string& newText) {
  std::string step = "setText(" + std::to_string(id) + ", " + WindowInspector::quoted(newText) + ")";
  HWND item = control(step, id, Access::use);
  if (item == nullptr) return;
  if (!SendMessageA(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(newText.c_str()))) {
    note(step + ": " + describeControl(item) + " refused the text");
  }
}

void DialogDriver::setChecked(int id, bool checked) {
  HWND item = control("setChecked(" + std::to_string(id) + ")", id, Access::use);
  if (item != nullptr) SendMessageA(item, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Not BM_CLICK. Sent from this thread it does click the button (Wine does
// it, as Windows documents), but SendMessageA returns only once the dialog
// has handled the click: a button that opens a message box or any other
// nested modal window keeps the driver inside SendMessageA until that window
// is answered, and the only one left to answer it is the driver. BM_CLICK
// also plays a mouse click, which the documentation says may fail while the
// dialog is not the active window. Posting the notification that the click
// would send avoids both, and the modal loop delivers it in order with the
// rest of the dialog's queue.
void DialogDriver::press(int id) {
  std::string step = "press(" + std::to_string(id) + ")";
  HWND button = control(step, id, Access::use);
  if (button != nullptr) clickButton(step, current, button);
}

// Posted, not sent: the modal loop's IsDialogMessage sees only queued input,
// and that is where Escape, Enter and Tab get their meaning.
void DialogDriver::pressKey(int virtualKey, int id) {
  std::string step = "pressKey(" + std::to_string(virtualKey) + ", " + std::to_string(id) + ")";
  HWND target = control(step, id, Access::use);
  if (target == nullptr) return;
  const LPARAM once = 1;
  const LPARAM released = once | static_cast<LPARAM>(0xC0000000u);
  post(step, target, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), once);
  // The key going down may end the dialog (Enter, Escape) before the release
  // can be posted; a key released over a window that is gone is no fault.
  if (IsWindow(target)) PostMessageA(target, WM_KEYUP, static_cast<WPARAM>(virtualKey), released);
}

void DialogDriver::close() {
  HWND window = control("close()", 0, Access::use);
  if (window != nullptr) post("close()", window, WM_CLOSE, 0, 0);
}

std::string DialogDriver::answerMessageBox(const std::string& caption, const std::string& expectedMessage, int button) {
  if (failed) return {};
  std::string step =
      "answerMessageBox(" + WindowInspector::quoted(caption) + ", " + MessageBoxView::buttonName(button) + ")";
  HWND box = waitForWindow(step, WindowQuery::messageBox(caption));
  if (box == nullptr) return {};
  std::string shown = MessageBoxView::message(box);
  HWND answer = GetDlgItem(box, button);
  if (answer == nullptr || !IsWindowEnabled(answer)) {
    std::string buttons;
    for (int id : MessageBoxView::buttonIds(box)) buttons += " " + MessageBoxView::buttonName(id);
    fail(step + ": the message box saying " + WindowInspector::quoted(shown) + " has no button " +
         MessageBoxView::buttonName(button) + " to press; its buttons:" + buttons);
    return shown;
  }
  if (shown != expectedMessage) {
    note(step + ": the message box says " + WindowInspector::quoted(shown) + ", expected " +
         WindowInspector::quoted(expectedMessage));
  }
  clickButton(step, box, answer);
  waitUntilGone(step, box);
  return shown;
}

HWND DialogDriver::waitForWindow(const std::string& step, const WindowQuery& query) {
  HWND found = nullptr;
  Wait end = poll([&] {
    for (HWND window : TopLevelWindows::ofThisProcess()) {
      if (query.matches(window)) {
        found = window;
        return true;
      }
    }
    return false;
  });
  if (end != Wait::done) {
    fail(step + ": " + waitedInVain(end, query.describe()) + "; windows of this process:" + TopLevelWindows::report());
  }
  return found;
}

bool DialogDriver::waitUntilGone(const std::string& step, HWND window) {
  std::string description = WindowInspector::describe(window);
  Wait end = poll([window] { return !IsWindow(window); });
  if (end != Wait::done) {
    fail(step + ": " + waitedInVain(end, description + " to go") +
         "; windows of this process:" + TopLevelWindows::report());
  }
  return end == Wait::done;
}

// The window (id 0) or one of its controls, once a user could reach it the
// way the step needs: reading needs it to exist, using waits until it is
// shown and enabled.
HWND DialogDriver::control(const std::string& step, int id, Access access) {
  if (failed) return nullptr;
  if (current == nullptr) {
    fail(step + ": there is no window to act on; waitFor one first");
    return nullptr;
  }
  HWND target = nullptr;
  std::string problem = obstacle(current, id, access == Access::use, target);
  if (!problem.empty() && access == Access::use) {
    poll([&] {
      problem = obstacle(current, id, true, target);
      return problem.empty() || !IsWindow(current);
    });
  }
  if (!problem.empty()) {
    fail(step + ": " + problem + "; windows of this process:" + TopLevelWindows::report());
    return nullptr;
  }
  return target;
}

// The last look comes after the deadline (or the return of the code under
// test), so that what came in time still counts.
DialogDriver::Wait DialogDriver::poll(const std::function<bool()>& done) const {
  Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    bool returned = finishing;
    bool lastLook = returned || Clock::now() >= deadline;
    if (done()) return Wait::done;
    if (lastLook) return returned ? Wait::returned : Wait::timedOut;
    Sleep(pollMilliseconds);
  }
}

std::string DialogDriver::waitedInVain(Wait end, const std::string& what) const {
  if (end == Wait::returned) return "the code under test returned while the driver was waiting for " + what;
  return "timed out after " + std::to_string(timeout.count()) + " ms waiting for " + what;
}

void DialogDriver::post(const std::string& step, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!PostMessageA(window, message, wParam, lParam)) {
    fail(step + ": could not post to " + WindowInspector::handleText(window) + ", error " +
         std::to_string(GetLastError()));
  }
}

void DialogDriver::clickButton(const std::string& step, HWND dialog, HWND button) {
  post(step, dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), handleParameter(button));
}

void DialogDriver::note(const std::string& failure) { failures.push_back(failure); }

void DialogDriver::fail(const std::string& failure) {
  if (failed) return;
  failed = true;
  failures.push_back(failure);
  endOpenDialogsUntilFinished();
}

// A dialog may refuse every way out a user has, as Kelvane's progress dialog
// does while its job runs; one that is still open a timeout after the first
// try is ended from here, as the job itself ends that dialog from its thread.
void DialogDriver::endOpenDialogsUntilFinished() {
  std::vector<std::pair<HWND, Clock::time_point>> tried;
  while (!finishing) {
    for (HWND dialog : TopLevelWindows::openDialogs()) {
      auto first =
          std::find_if(tried.begin(), tried.end(), [dialog](const auto& entry) { return entry.first == dialog; });
      if (first == tried.end()) {
        tried.emplace_back(dialog, Clock::now());
      } else if (Clock::now() - first->second >= timeout) {
        EndDialog(dialog, IDCANCEL);
      }
      dismiss(dialog);
    }
    Sleep(dismissMilliseconds);
  }
}
