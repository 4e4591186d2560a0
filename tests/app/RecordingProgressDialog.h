// The real progress dialog, with its caption, status line, labels, paths and
// bar subclassed as it opens, so that a test sees every text and bar message
// the dialog and the copy job send, in order, as the controls receive them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ProgressDialog.h"

struct ProgressEvent {
  // The control's id, or 0 for the dialog's own window (its caption).
  int control;
  UINT message;
  // WM_SETTEXT's text; the bar messages' values.
  std::string text;
  WPARAM wParam;
  LPARAM lParam;
  // Its place among every message recorded, events and redraws alike.
  std::size_t order = 0;
};

class RecordingProgressDialog : public ProgressDialog {
 public:
  RecordingProgressDialog();
  ~RecordingProgressDialog() override;

  bool onInitDialog() override;

  // Texts that one window received, in order.
  std::vector<std::string> textsOf(int control) const;
  // What the bar received, as "range 0-3" and "pos 1".
  std::vector<std::string> barMessages() const;
  std::vector<ProgressEvent> events;
  // WM_SETREDRAW and WM_PAINT as each window received them, kept apart from
  // the events: they say when the screen was let see what the events set.
  std::vector<ProgressEvent> redraws;
  std::size_t recorded = 0;
  // Called on the user-interface thread after each recorded message has
  // reached its window.
  std::function<void(RecordingProgressDialog&, const ProgressEvent&)> onEvent;
  // Called once ProgressDialog::onInitDialog has started the worker.
  std::function<void(RecordingProgressDialog&)> afterInit;
  // Makes starting the worker fail, as CreateThread may.
  bool failWorker = false;

 protected:
  HANDLE startWorker() override;

 private:
  void subclass(HWND window, int control);
};
