#include "app/ProgressDialog.h"

#include "app/CopyJob.h"
#include "app/ProgressText.h"
#include "framework/DialogItem.h"
#include "framework/EntryPoint.h"
#include "resources/resource.h"

ProgressDialog::ProgressDialog(HWND ownerWindow) : Dialog(IDD_PROGRESS, ownerWindow) {}

// Handled, so that Dialog's default does not end the dialog under the job.
bool ProgressDialog::onClose() {
  requestCancel();
  return true;
}

// Every command counts as handled: Dialog's OK and Cancel would end the dialog.
bool ProgressDialog::onCommand(HWND, UINT id, UINT) {
  if (id == IDCANCEL) requestCancel();
  return true;
}

// Answered here, on the dialog's own thread, since the job may be inside a
// long copy that tells it nothing until the file is done. The listing stops
// no sooner than it ends and then closes the dialog, so its line stays.
void ProgressDialog::requestCancel() {
  if (cancelRequested.exchange(true)) return;
  DialogItem status(IDC_STATUS, this);
  if (status.getText() != "Listing files ...") status.setText(stoppingAfterThisFile);
}

bool ProgressDialog::onInitDialog() {
  setText("Kelvane");
  HICON icon = LoadIconA(instanceHandle, MAKEINTRESOURCEA(IDI_KELVANE));
  SendMessageA(handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  DialogItem status(IDC_STATUS, this);
  DialogItem fromLabel(IDC_FROM_LABEL, this);
  DialogItem toLabel(IDC_TO_LABEL, this);
  status.setText("Listing files ...");
  fromLabel.setText("");
  toLabel.setText("");
  HANDLE worker = startWorker();
  if (worker != nullptr) {
    CloseHandle(worker);
  } else {
    // Only the job ends this dialog, and no user action does: without a job
    // nothing would ever close it.
    end(0);
  }
  return true;
}

HANDLE ProgressDialog::startWorker() {
  return CreateThread(nullptr, 0, runCopyJob, static_cast<LPVOID>(this), 0, nullptr);
}
