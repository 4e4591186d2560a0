// The window the user sees while a job runs. It starts the copy job on a
// worker thread as it opens, and only the job ends it: Cancel, Escape, Enter
// and the close box merely ask the job to stop before its next file, which
// the status line says at once.
#pragma once

#include <atomic>

#include "app/JobReport.h"
#include "framework/Dialog.h"

class ProgressDialog : public Dialog {
 public:
  explicit ProgressDialog(HWND ownerWindow);

  bool onClose() override;
  bool onCommand(HWND control, UINT id, UINT code) override;
  bool onInitDialog() override;

  // Set by the user-interface thread, read by the worker; never cleared.
  std::atomic<bool> cancelRequested{false};
  // Filled by the job before it ends the dialog; read once the dialog has ended.
  JobReport report;

 protected:
  // The worker's thread handle, or none when it could not be started.
  virtual HANDLE startWorker();

 private:
  void requestCancel();
};
