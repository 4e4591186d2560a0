// InitCommonControls and InitCommonControlsEx: the common control classes
// exist from the first call on. Of them this system has the progress bar.
#include "platform/posix/comctl32/ProgressBar.h"

void WINAPI InitCommonControls() { win32posix::ProgressBar::registerClass(); }

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  if ((init->dwICC & ICC_PROGRESS_CLASS) != 0) win32posix::ProgressBar::registerClass();
  return TRUE;
}
