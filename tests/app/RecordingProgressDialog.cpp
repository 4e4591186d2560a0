/*
 * Puts a window procedure in front of the dialog and six of its controls, and keeps what passes
 * through it for tests to compare. A shared map leads from a window handle to the dialog that
 * records for it and the procedure that was there before. Texts and bar messages go to events,
 * redraw messages to redraws, and one counter numbers both lists.
 */
#include "tests/app/RecordingProgressDialog.h"

#include <map>

#include "resources/resource.h"

namespace {

struct Subclassed {
  RecordingProgressDialog* dialog;
  int control;
  WNDPROC previous;
};

// Only the user-interface thread touches it: the subclassed windows are its
// own, and messages the worker sends to them run there.
std::map<HWND, Subclassed>& subclassed() {
  static std::map<HWND, Subclassed> windows;
  return windows;
}

bool isRecorded(UINT message) { return message == WM_SETTEXT || message == PBM_SETRANGE32 || message == PBM_SETPOS; }

LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = subclassed().find(window);
  if (found == subclassed().end()) return DefWindowProcA(window, message, wParam, lParam);
  // A copy, since the erase below destroys the map's entry while its previous procedure is still
  // to be called.
  Subclassed entry = found->second;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry.previous));
    subclassed().erase(found);
    return CallWindowProcA(entry.previous, window, message, wParam, lParam);
  }
  if (message == WM_PAINT || message == WM_SETREDRAW) {
    // Numbered before the window handles it, unlike the events: a paint sent while a text is being
    // set gets 1 and that text 2.
    entry.dialog->redraws.push_back({entry.control, message, "", wParam, lParam, ++entry.dialog->recorded});
  }
  LRESULT result = CallWindowProcA(entry.previous, window, message, wParam, lParam);
  if (isRecorded(message)) {
    ProgressEvent event{entry.control, message, "", wParam, lParam, ++entry.dialog->recorded};
    // The sender's buffer need only last for the call, so the text is copied.
    if (message == WM_SETTEXT && lParam != 0) event.text = reinterpret_cast<const char*>(lParam);
    entry.dialog->events.push_back(event);
    if (entry.dialog->onEvent) entry.dialog->onEvent(*entry.dialog, event);
  }
  return result;
}

}  // namespace

RecordingProgressDialog::RecordingProgressDialog() : ProgressDialog(GetDesktopWindow()) {}

RecordingProgressDialog::~RecordingProgressDialog() {
  // Drops windows that never saw WM_NCDESTROY, so that no entry points to a dead dialog.
  for (auto it = subclassed().begin(); it != subclassed().end();) {
    it = it->second.dialog == this ? subclassed().erase(it) : std::next(it);
  }
}

bool RecordingProgressDialog::onInitDialog() {
  // Before the base class's onInitDialog, or the texts and range it sets would go unrecorded.
  subclass(handle, 0);
  for (int control : {IDC_STATUS, IDC_FROM_LABEL, IDC_TO_LABEL, IDC_SOURCE_PATH, IDC_TARGET_PATH, IDC_PROGRESS_BAR}) {
    subclass(GetDlgItem(handle, control), control);
  }
  bool focusDefault = ProgressDialog::onInitDialog();
  if (afterInit) afterInit(*this);
  return focusDefault;
}

std::vector<std::string> RecordingProgressDialog::textsOf(int control) const {
  std::vector<std::string> texts;
  for (const ProgressEvent& event : events) {
    if (event.control == control && event.message == WM_SETTEXT) texts.push_back(event.text);
  }
  return texts;
}

std::vector<std::string> RecordingProgressDialog::barMessages() const {
  std::vector<std::string> messages;
  for (const ProgressEvent& event : events) {
    if (event.message == PBM_SETRANGE32) {
      messages.push_back("range " + std::to_string(event.wParam) + "-" + std::to_string(event.lParam));
    } else if (event.message == PBM_SETPOS) {
      messages.push_back("pos " + std::to_string(event.wParam));
    }
  }
  return messages;
}

HANDLE RecordingProgressDialog::startWorker() { return failWorker ? nullptr : ProgressDialog::startWorker(); }

void RecordingProgressDialog::subclass(HWND window, int control) {
  if (window == nullptr) return;
  // Once per window: a second time would store recordingProcedure as its own predecessor, and it
  // would call itself without end.
  WNDPROC previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recordingProcedure)));
  subclassed()[window] = Subclassed{this, control, previous};
}
