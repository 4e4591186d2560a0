#include "app/FileProgress.h"

#include <utility>

#include "app/ProgressText.h"

FileProgress::Pace FileProgress::pace = {1000, 250};

FileProgress::FileProgress(std::function<void(const char* status)> showStatus)
    : show(std::move(showStatus)), start(GetTickCount()) {}

FileProgress::~FileProgress() {
  if (!shown.empty()) show("Copying:");
}

PlacedCopy::Progress FileProgress::routine() {
  return [this](ULONGLONG copied, ULONGLONG total) { told(copied, total); };
}

// Tick differences stay right across the counter's wrap.
void FileProgress::told(ULONGLONG copied, ULONGLONG total) {
  const DWORD now = GetTickCount();
  if (now - start < pace.delay) return;
  if (!shown.empty() && now - lastShown < pace.interval) return;
  std::string text = copyingText(copied, total);
  if (text == shown) return;
  shown = std::move(text);
  lastShown = now;
  show(shown.c_str());
}
