// The copy job: lists the matching files under the source folder (the current
// directory) and copies each into the destination under its flattened name,
// reporting through the progress dialog that started it, which it ends when
// it stops. What became of each file stays on its listed record, and the
// dialog's report is read off the list once the job has ended.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/FileLister.h"
#include "app/FileProgress.h"
#include "app/JobSettings.h"
#include "app/ListedFile.h"
#include "app/PlacedCopy.h"
#include "app/SourceDeletions.h"
#include "app/TargetChoice.h"
#include "app/TargetNames.h"
#include "framework/DialogItem.h"
#include "platform/win32.h"

class ProgressDialog;

// The worker thread's entry; the parameter is the ProgressDialog. Always 0.
DWORD WINAPI runCopyJob(LPVOID progressDialog);

class CopyJob {
 public:
  CopyJob(JobSettings settings, ProgressDialog& dialog);
  CopyJob(const CopyJob&) = delete;
  CopyJob& operator=(const CopyJob&) = delete;

  // The whole job; ends the dialog as its last use of it.
  void run();

 private:
  // The dialog's controls, bound once the listing is done.
  struct Controls {
    explicit Controls(const WindowHandle* dialog);
    DialogItem status, fromLabel, toLabel, sourcePath, targetPath, bar;
  };
  // One try at a file's copy: its bytes, and how far they are on the status line.
  struct Attempt {
    Attempt(bool writeThrough, FileProgress& progress, const std::string& source, PlacedCopy::Temporaries& temporaries)
        : turn(progress, source), copy(writeThrough, turn.routine(), &temporaries) {}
    FileProgress::Turn turn;
    PlacedCopy copy;
  };

  void noteListing();
  void showSetUp(Controls& controls, std::size_t count);
  // Gives the file its flight: what it needs before its copy, worked out
  // without changing anything.
  void plan(ListedFile& file);
  // One file's turn, from its caption to its fate in the report.
  void copyFile(Controls& controls, ListedFile& file, std::size_t index, std::size_t count);
  bool placeCopy(Controls& controls, ListedFile& file);
  // One try at placing the copy under the candidate name, its bytes made
  // first where the attempt has none; what the naming makes of the outcome.
  TargetChoice::Step placeOnce(ListedFile& file, std::optional<Attempt>& attempt);
  std::vector<std::string> unprovenTemporaries();
  void prepareFolderOf(const std::string& target);
  // A move's flush, said on the status line: the From and To lines show no
  // file meanwhile, since none of them is the one being written.
  void flushShown(Controls& controls, bool atTheEnd);
  static void setPosition(Controls& controls, std::size_t position);

  ProgressDialog& dialog;
  const JobSettings settings;
  const std::string sourcePrefix;
  const std::string mask;
  FileLister lister;
  TargetNames targets;
  TargetChoice naming{targets};
  // A move's: the sources waiting until their copies are durable.
  std::optional<SourceDeletions> deletions;
  // Target folders made and cleared of earlier jobs' temporaries.
  std::unordered_set<std::string> preparedFolders;
  PlacedCopy::Temporaries temporaries;
  // The status line of the file in hand; made once the dialog's controls are bound.
  std::optional<FileProgress> progress;
};
