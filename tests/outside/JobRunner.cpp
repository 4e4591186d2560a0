// The program's real copy job, headless, with the settings taken from the
// command line instead of the settings dialog, for tests that watch the job
// from outside (move_safety.py): they kill it, limit it, trace its calls.
// Natively it never starts a display, so it stays headless anywhere.
//
//   job_runner [--delete] [--mask MASK] [--separator TEXT] SOURCE DESTINATION
//
// Exits 0 once the job has ended the progress dialog, 1 when the source
// folder cannot be entered, 2 on a wrong command line. The job's account of
// what it could not do goes to standard error.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/CopyApp.h"
#include "app/JobInSource.h"
#include "app/JobSummary.h"
#include "framework/EntryPoint.h"
#include "platform/win32.h"

namespace {

bool readSettings(int argc, char** argv, JobSettings& job) {
  job.deleteSources = false;
  job.mask = "*";
  job.separator = ".";
  job.source.clear();
  job.destination.clear();
  int folders = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--delete") == 0) {
      job.deleteSources = true;
    } else if (std::strcmp(argv[i], "--mask") == 0 && i + 1 < argc) {
      job.mask = argv[++i];
    } else if (std::strcmp(argv[i], "--separator") == 0 && i + 1 < argc) {
      job.separator = argv[++i];
    } else if (folders == 0) {
      job.source = argv[i];
      ++folders;
    } else if (folders == 1) {
      job.destination = argv[i];
      ++folders;
    } else {
      return false;
    }
  }
  return folders == 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (!readSettings(argc, argv, copyApp.settings)) {
    std::fprintf(stderr, "usage: job_runner [--delete] [--mask MASK] [--separator TEXT] SOURCE DESTINATION\n");
    return 2;
  }
  // WinMain does not run: the dialog templates are found through this executable.
  instanceHandle = GetModuleHandleA(nullptr);
  InitCommonControls();
  // As the program runs the job, without its boxes: nobody would answer them.
  // The whole account, every item with its whole path, as the program's
  // report file holds it, goes to standard error instead.
  const bool ran = runJobInSource(GetDesktopWindow(), [](const JobReport& report) {
    if (!jobSummary(report).empty()) std::fprintf(stderr, "%s", wholeJobReport(report).c_str());
  });
  if (!ran) {
    std::fprintf(stderr, "job_runner: cannot enter %s\n", copyApp.settings.source.c_str());
    return 1;
  }
  return 0;
}
