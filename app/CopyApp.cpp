#include "app/CopyApp.h"

#include <string>
#include <vector>

#include "app/JobInSource.h"
#include "app/JobSummary.h"
#include "app/MainDialog.h"

CopyApp::CopyApp() {
  takeFolders(arguments, settings);
  settings.mask = "*";
  settings.separator = ".";
  settings.deleteSources = false;
}

CopyApp::~CopyApp() = default;

namespace {

// The settings dialog checked a relative destination against the start
// folder, while the job runs in the source folder: naming it in full before
// the switch makes the job copy where the user was told it would.
bool resolveDestination(JobSettings& job) {
  const DWORD needed = GetFullPathNameA(job.destination.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return false;
  std::vector<char> full(needed);
  const DWORD written = GetFullPathNameA(job.destination.c_str(), needed, full.data(), nullptr);
  if (written == 0 || written >= needed) return false;
  job.destination.assign(full.data(), written);
  return true;
}

}  // namespace

// The whole working life of the process: the settings, then the job. It
// returns false, so the process ends without entering the message loop.
bool CopyApp::initInstance() {
  InitCommonControls();
  MainDialog settingsDialog(GetDesktopWindow());
  // Only a confirmed dialog starts a job: one that could not be shown (-1)
  // has checked nothing.
  if (settingsDialog.runModal() != IDOK) return false;
  if (!resolveDestination(settings)) return false;
  const bool ran = runJobInSource(GetDesktopWindow(), [](const JobReport& report) {
    const std::string summary = jobMessage(report);
    if (!summary.empty()) MessageBoxA(nullptr, boxLayout(summary).c_str(), "Kelvane", MB_OK | MB_ICONINFORMATION);
  });
  if (!ran) MessageBoxA(nullptr, "Source folder doesn't exist!", "Kelvane", MB_OK | MB_ICONINFORMATION);
  return false;
}

// An empty argument leaves its folder empty, so the next argument goes to the
// same folder.
void CopyApp::takeFolders(const ArgumentList& split, JobSettings& job) {
  for (int i = 1; i < split.argumentCount; ++i) {
    const char* argument = split.argumentStarts[i];
    if (job.source.empty()) {
      job.source = argument;
    } else if (job.destination.empty()) {
      job.destination = argument;
    }
  }
}
