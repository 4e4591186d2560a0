// How far the copy of the file in hand is, on the progress dialog's status
// line. A file that copies within `pace.delay` shows nothing of it, so that
// the many small files of a job cost no message more; a longer copy shows its
// percentage, rate and time left (copyingText) at most once a `pace.interval`,
// and the status line reads "Copying:" again once the file is done.
//
// A copy may tell nothing of its progress (Wine's CopyFileExA never calls its
// routine). The job's clock, a thread of its own that looks at the file in
// hand each interval, then shows the file's size, read from the source's
// stamp, and the time it has taken. Once Cancel is pressed, either text says
// that the job stops after this file.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "app/PlacedCopy.h"
#include "platform/win32.h"

class FileProgress {
 public:
  struct Pace {
    DWORD delay;     // milliseconds into a file's copy before anything of it shows
    DWORD interval;  // milliseconds at least between two of its texts
  };
  // Tests shorten it, so that a small file shows its progress too.
  static Pace pace;

  // `show` sends a text to the status line; `stopping` is the job's cancel request.
  FileProgress(std::function<void(const char* status)> show, const std::atomic<bool>& stopping);
  // Stops the clock.
  ~FileProgress();
  FileProgress(const FileProgress&) = delete;
  FileProgress& operator=(const FileProgress&) = delete;

  // The clock ends: nothing is shown after this returns.
  void stop();

  // One file's copy, from now on; `source` is its path as the job opens it.
  class Turn {
   public:
    Turn(FileProgress& progress, const std::string& source);
    // The status line goes back to "Copying:" if it showed more.
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

    // What PlacedCopy is to tell; it holds on to the progress.
    PlacedCopy::Progress routine();

   private:
    FileProgress& progress;
  };

 private:
  static DWORD WINAPI runClock(LPVOID self);
  void begin(const std::string& source);
  void end();
  void told(ULONGLONG copied, ULONGLONG total);
  void tick();
  // With `lock` held: shows the text unless it is on the line already.
  void showLocked(std::string text, DWORD now);

  const std::function<void(const char*)> show;
  const std::atomic<bool>& stopping;
  // Guards the file in hand and the line's text between the job and its clock.
  CRITICAL_SECTION lock;
  HANDLE clock = nullptr;
  std::atomic<bool> quit{false};
  bool active = false;
  // The copy has told its progress at least once: the clock leaves it to that.
  std::atomic<bool> heard{false};
  std::string source;
  DWORD start = 0;
  DWORD lastShown = 0;
  bool sizeRead = false;
  ULONGLONG size = 0;
  std::string shown;
};
