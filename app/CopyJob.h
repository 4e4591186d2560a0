// The copy job: lists the matching files under the source folder (the current
// directory) and copies each into the destination under its flattened name,
// reporting through the progress dialog that started it, which it ends when
// it stops. What became of each file goes into the dialog's report.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>

#include "app/FileLister.h"
#include "app/JobReport.h"
#include "app/JobSettings.h"
#include "app/SourceDeletions.h"
#include "app/PlacedCopy.h"
#include "app/TargetNames.h"
#include "framework/DialogItem.h"
#include "platform/win32.h"

class ProgressDialog;

// The worker thread's entry; the parameter is the ProgressDialog. Always 0.
DWORD WINAPI runCopyJob(LPVOID progressDialog);

class CopyJob {
 public:
  CopyJob(const JobSettings& settings, ProgressDialog& dialog);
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

  void noteListing();
  void showSetUp(Controls& controls, std::size_t count);
  // One file of the list, from its plan to its copy.
  struct Planned {
    std::size_t index = 0;
    std::string target;     // the flattened name
    std::string candidate;  // the name the copy goes to first
    SourceDeletions::Copied copied{};
    TargetNames::Occupant occupant = TargetNames::Occupant::none;
    bool inPlace = false;  // the source is its own target
    bool claimed = false;  // an earlier run's copy of it already is at `candidate`
    bool outside = false;  // the target would lie outside the destination: never written
    int number = 2;        // the next numbered name to try
  };
  Planned plan(std::size_t index);
  void copyFile(Controls& controls, Planned& file, std::size_t count);
  std::string targetOf(const std::string& relative) const;
  // Each puts the copy under the file's `candidate`, or a later numbered name it moves to.
  bool write(Controls& controls, Planned& file);
  bool copyTo(Controls& controls, Planned& file);
  bool placeNumbered(Controls& controls, Planned& file, PlacedCopy& copy);
  // The next numbered name for the file: a free one, or one that an earlier
  // run of the job left holding this very file's copy (then `claimed`).
  std::string nextNumbered(Planned& file);
  bool isEarlierCopy(const Planned& file, const std::string& name);
  // What is under a name the job is about to use, looked at even where the
  // destination was taken to be empty.
  TargetNames::Occupant occupantAfterAll(const std::string& name);
  void notePlaced(Planned& file);
  void prepareFolderOf(const std::string& target);
  static void setPosition(Controls& controls, std::size_t position);

  ProgressDialog& dialog;
  JobReport& report;
  const bool deleteSources;
  std::string sourcePrefix;
  std::string destinationPrefix;
  std::string mask;
  std::string separator;
  bool createSubfolders = false;
  FileLister lister;
  TargetNames targets;
  SourceDeletions deletions;
  // Target folders made and cleared of earlier jobs' temporaries.
  std::unordered_set<std::string> preparedFolders;
  PlacedCopy::Temporaries temporaries;
};
