#include "app/ProgressDialog.h"

#include <vector>

#include "app/CopyJob.h"
#include "app/ProgressText.h"
#include "framework/DialogItem.h"
#include "framework/EntryPoint.h"
#include "resources/resource.h"

namespace {

// The repaint timer's id among the dialog's timers.
constexpr UINT_PTR repaintTimer = 1;

}  // namespace

ProgressDialog::ProgressDialog(HWND ownerWindow)
    : Dialog(IDD_PROGRESS, ownerWindow),
      shown{{IDC_STATUS, {}},      {IDC_FROM_LABEL, {}},  {IDC_SOURCE_PATH, {}},
            {IDC_TO_LABEL, {}},    {IDC_TARGET_PATH, {}}, {IDC_PROGRESS_BAR, {}}} {}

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
  // Cancel keeps redrawing itself: it is the one control the user acts on.
  for (const Shown& control : shown) SendMessageA(GetDlgItem(handle, control.id), WM_SETREDRAW, FALSE, 0);
  SetTimer(handle, repaintTimer, repaintMilliseconds, nullptr);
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

// Not handled: the dialog paints itself as ever, and the next frame paints
// the controls it painted over.
bool ProgressDialog::onPaint(WPARAM) {
  exposed = true;
  return false;
}

bool ProgressDialog::onTimer(WPARAM timerId) {
  if (timerId != repaintTimer) return false;
  repaintChanged();
  return true;
}

// The repaint runs on the dialog's own thread, as every paint of its controls must.
void ProgressDialog::showLatest() { SendMessageA(handle, WM_TIMER, repaintTimer, 0); }

ProgressDialog::Shown ProgressDialog::now(const Shown& control) const {
  Shown seen{control.id, {}};
  HWND window = GetDlgItem(handle, control.id);
  if (control.id == IDC_PROGRESS_BAR) {
    seen.position = SendMessageA(window, PBM_GETPOS, 0, 0);
    seen.top = SendMessageA(window, PBM_GETRANGE, FALSE, 0);
    return seen;
  }
  std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  const int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  seen.text.assign(text.data(), static_cast<std::size_t>(length));
  return seen;
}

// Each control that differs from what it last showed redraws once, now, and
// goes back to holding its changes until the next frame.
void ProgressDialog::repaintChanged() {
  for (Shown& control : shown) {
    Shown seen = now(control);
    if (!exposed && seen.text == control.text && seen.position == control.position && seen.top == control.top) {
      continue;
    }
    HWND window = GetDlgItem(handle, control.id);
    SendMessageA(window, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    SendMessageA(window, WM_SETREDRAW, FALSE, 0);
    control = std::move(seen);
  }
  exposed = false;
}

HANDLE ProgressDialog::startWorker() {
  return CreateThread(nullptr, 0, runCopyJob, static_cast<LPVOID>(this), 0, nullptr);
}
