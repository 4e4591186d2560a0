// The window the user sees while a job runs. It starts the copy job on a
// worker thread as it opens, and only the job ends it: Cancel, Escape, Enter
// and the close box merely ask the job to stop before its next file, which
// the status line says at once.
//
// The job sets a file's texts and the bar as it goes, and each of its sends
// returns once the control holds the new text or position; the screen,
// though, is painted at its own pace. The controls the job writes are kept
// from redrawing themselves, and a timer a frame long repaints the ones that
// changed since it last looked, so that thousands of files a minute cost a
// few dozen paints a second rather than four a file.
#pragma once

#include <atomic>
#include <string>

#include "app/JobReport.h"
#include "framework/Dialog.h"

class ProgressDialog : public Dialog {
 public:
  explicit ProgressDialog(HWND ownerWindow);

  bool onClose() override;
  bool onCommand(HWND control, UINT id, UINT code) override;
  bool onInitDialog() override;
  bool onPaint(WPARAM context) override;
  bool onTimer(WPARAM timerId) override;

  // Paints at once what the job set since the last frame; the job calls it
  // last before it ends the dialog, so that the final texts and bar are seen
  // and not left to a frame that never comes. From any thread.
  void showLatest();

  // Set by the user-interface thread, read by the worker; never cleared.
  std::atomic<bool> cancelRequested{false};
  // Filled by the job before it ends the dialog; read once the dialog has ended.
  JobReport report;

  // A frame of the repaint timer: about 30 a second.
  static constexpr UINT repaintMilliseconds = 33;

 protected:
  // The worker's thread handle, or none when it could not be started.
  virtual HANDLE startWorker();

 private:
  void requestCancel();
  // What one of the job's controls showed when it was last painted.
  struct Shown {
    int id = 0;
    std::string text;
    LRESULT position = -1;
    LRESULT top = -1;
  };

  void repaintChanged();
  Shown now(const Shown& control) const;

  Shown shown[6];
  // Set until the first frame, and whenever the dialog was uncovered: a
  // control that does not redraw itself is painted over by its parent then.
  bool exposed = true;
};
