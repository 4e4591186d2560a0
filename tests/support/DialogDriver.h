// Drives the modal dialogs of the code under test the way a user would, from a
// second thread, through Win32 alone; so the same test runs on Windows, under
// Wine and on the POSIX layer.
//
//   DialogDriver driver([](DialogDriver& d) {
//     d.waitFor(WindowQuery::dialog("Kelvane").withControl(1038));
//     d.setText(1038, "C:\\from");
//     d.press(IDOK);
//     d.answerMessageBox("Kelvane", "Missing destination folder", IDOK);
//     d.press(IDCANCEL);
//     d.waitGone();
//   });
//   int result = dialog.runModal();   // the modal loop runs on the test's thread
//   driver.finish();
//
// The script runs on the driver's thread as soon as the driver is built. Each
// step acts on the current window, the one the last waitFor found; message
// boxes are answered without changing it. Steps that need a user's access to a
// control (setText, setChecked, press, pressKey, close) wait, within the
// timeout, until the window and the control are visible and enabled.
//
// Every failure is reported as a non-fatal test failure by finish(), on the
// test's thread, with what the driver was doing and the windows the process
// then had. After a failure the rest of the script does nothing, and the
// driver ends every dialog of the process that a user could answer (Cancel,
// else No, else OK, else the close message; EndDialog for one that is still
// there a timeout later), again and again until finish() is called, so that
// the test's thread comes back from the code under test. A script that ends
// while a dialog stays open for longer than the timeout is a failure too.
// finish() waits for the driver without stopping the windows of its own
// thread from answering the driver's messages.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "tests/support/WindowQuery.h"

class DialogDriver {
 public:
  using Script = std::function<void(DialogDriver&)>;

  struct Control {
    int id;
    std::string className;
    std::string text;
    bool visible;
    bool enabled;
  };

  static constexpr std::chrono::milliseconds defaultTimeout{10000};

  explicit DialogDriver(Script script, std::chrono::milliseconds timeout = defaultTimeout);
  ~DialogDriver();
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  // On the test's thread, once the code under test has returned: waits for the
  // script and reports its failures. A step still waiting for a window fails
  // at once, since no window is coming any more. The destructor calls it.
  void finish();

  // Script steps, for the driver's thread.
  bool waitFor(const WindowQuery& query);
  // Until the current window is destroyed.
  bool waitGone();
  // Until the condition holds, for what only the test can see: that a
  // dialog has finished a piece of work it does after showing itself, say.
  // `what` names the condition in the failure report.
  bool waitUntil(const std::string& what, const std::function<bool()>& condition);
  HWND window() const { return current; }

  std::string caption();
  std::string text(int id);
  bool isChecked(int id);
  bool isEnabled(int id);
  // Every child control, in the order the window lists them.
  std::vector<Control> controls();

  void setText(int id, const std::string& text);
  // Sets the state with BM_SETCHECK, which notifies nobody; dialogs read it
  // back with BM_GETCHECK when they need it.
  void setChecked(int id, bool checked);
  // What a click on a push button makes it do: BN_CLICKED to the dialog.
  void press(int id);
  // A key press (WM_KEYDOWN, WM_KEYUP) for the dialog manager of the modal
  // loop; it goes to the control `id`, or to the dialog itself when id is 0,
  // where Escape means Cancel and Enter the default button.
  void pressKey(int virtualKey, int id = 0);
  // What the close box does: WM_CLOSE.
  void close();

  // Waits for the message box, answers it with the button and waits until it
  // is gone; returns the message it showed. A message other than the expected
  // one is a failure, but the box is still answered and the script goes on.
  std::string answerMessageBox(const std::string& caption, const std::string& expectedMessage, int button);

 private:
  enum class Access { read, use };
  enum class Wait { done, returned, timedOut };

  void run(const Script& script);
  void watchAfterScript();
  HWND waitForWindow(const std::string& step, const WindowQuery& query);
  bool waitUntilGone(const std::string& step, HWND window);
  HWND control(const std::string& step, int id, Access access);
  void post(const std::string& step, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void clickButton(const std::string& step, HWND dialog, HWND button);

  // Records a failure that leaves the code under test where it was.
  void note(const std::string& failure);
  // Records a failure after which the script cannot go on, then ends the
  // process's dialogs until finish() is called.
  void fail(const std::string& failure);
  void endOpenDialogsUntilFinished();
  Wait poll(const std::function<bool()>& done) const;
  std::string waitedInVain(Wait end, const std::string& what) const;

  std::chrono::milliseconds timeout;
  HWND current = nullptr;
  bool failed = false;
  std::vector<std::string> failures;
  std::atomic<bool> finishing{false};
  std::atomic<bool> scriptEnded{false};
  std::thread worker;  // last, so that it starts when everything else is built
};
