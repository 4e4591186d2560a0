#include "app/FileProgress.h"

#include <utility>

#include "app/FileStamp.h"
#include "app/ProgressText.h"

FileProgress::Pace FileProgress::pace = {250, 250};

namespace {

// How often the clock looks whether it is to stop: what it adds to a job's end.
constexpr DWORD clockSlice = 20;

}  // namespace

FileProgress::FileProgress(std::function<void(const char* status)> showStatus, const std::atomic<bool>& cancel)
    : show(std::move(showStatus)), stopping(cancel) {
  InitializeCriticalSection(&lock);
}

FileProgress::~FileProgress() {
  stop();
  DeleteCriticalSection(&lock);
}

void FileProgress::stop() {
  if (clock == nullptr) return;
  quit = true;
  WaitForSingleObject(clock, INFINITE);
  CloseHandle(clock);
  clock = nullptr;
}

// Ticks differences stay right across the counter's wrap.
DWORD WINAPI FileProgress::runClock(LPVOID self) {
  FileProgress& progress = *static_cast<FileProgress*>(self);
  DWORD lastTick = GetTickCount();
  while (!progress.quit) {
    Sleep(clockSlice);
    const DWORD now = GetTickCount();
    if (now - lastTick < pace.interval) continue;
    lastTick = now;
    progress.tick();
  }
  return 0;
}

// The clock starts with the first file: a job that lists nothing needs none.
// Without one (CreateThread failed) only a copy that tells shows its progress.
void FileProgress::begin(const std::string& path) {
  EnterCriticalSection(&lock);
  active = true;
  heard = false;
  source = path;
  start = GetTickCount();
  sizeRead = false;
  LeaveCriticalSection(&lock);
  if (clock == nullptr && !quit) clock = CreateThread(nullptr, 0, runClock, this, 0, nullptr);
}

// After a cancel the line keeps saying that the job stops.
void FileProgress::end() {
  EnterCriticalSection(&lock);
  active = false;
  if (!shown.empty() && !stopping) show("Copying:");
  shown.clear();
  LeaveCriticalSection(&lock);
}

void FileProgress::told(ULONGLONG copied, ULONGLONG total) {
  heard = true;
  const DWORD now = GetTickCount();
  const DWORD elapsed = now - start;
  if (elapsed < pace.delay) return;
  EnterCriticalSection(&lock);
  if (shown.empty() || now - lastShown >= pace.interval) {
    std::string text = copyingText(copied, total, elapsed);
    showLocked(stopping ? stoppingText(text) : std::move(text), now);
  }
  LeaveCriticalSection(&lock);
}

// A copy that has told nothing a delay into it is one that will not.
void FileProgress::tick() {
  EnterCriticalSection(&lock);
  const DWORD now = GetTickCount();
  if (active && !heard && now - start >= pace.delay) {
    if (!sizeRead) {
      FileStamp stamp;
      size = readFileStamp(source, stamp) ? stamp.size : 0;
      sizeRead = true;
    }
    std::string text = copyingSizeText(size, now - start);
    showLocked(stopping ? stoppingText(text) : std::move(text), now);
  }
  LeaveCriticalSection(&lock);
}

void FileProgress::showLocked(std::string text, DWORD now) {
  if (text == shown) return;
  shown = std::move(text);
  lastShown = now;
  show(shown.c_str());
}

FileProgress::Turn::Turn(FileProgress& fileProgress, const std::string& source) : progress(fileProgress) {
  progress.begin(source);
}

FileProgress::Turn::~Turn() { progress.end(); }

PlacedCopy::Progress FileProgress::Turn::routine() {
  FileProgress* owner = &progress;
  return [owner](ULONGLONG copied, ULONGLONG total) { owner->told(copied, total); };
}
