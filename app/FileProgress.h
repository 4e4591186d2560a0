// How far the copy of one file is, on the progress dialog's status line. A
// file that copies within `pace.delay` shows nothing of it, so that the many
// small files of a job cost no message more; a longer copy shows its
// percentage (copyingText) at most once a `pace.interval`, and the status
// line reads "Copying:" again once the file is done.
#pragma once

#include <functional>
#include <string>

#include "app/PlacedCopy.h"
#include "platform/win32.h"

class FileProgress {
 public:
  struct Pace {
    DWORD delay;     // milliseconds into a file's copy before its percentage shows
    DWORD interval;  // milliseconds at least between two of its texts
  };
  // Tests shorten it, so that a small file shows its progress too.
  static Pace pace;

  // `show` sends a text to the status line; the copy starts now.
  explicit FileProgress(std::function<void(const char* status)> show);
  // The file is done: the status line goes back to "Copying:" if it showed more.
  ~FileProgress();
  FileProgress(const FileProgress&) = delete;
  FileProgress& operator=(const FileProgress&) = delete;

  // What PlacedCopy is to tell; it holds on to this object.
  PlacedCopy::Progress routine();

 private:
  void told(ULONGLONG copied, ULONGLONG total);

  std::function<void(const char*)> show;
  DWORD start;
  DWORD lastShown = 0;
  std::string shown;
};
