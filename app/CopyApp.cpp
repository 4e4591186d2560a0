#include "app/CopyApp.h"

CopyApp::CopyApp() {
  takeFolders(arguments, settings);
  settings.mask = "*";
  settings.separator = ".";
  settings.deleteSources = false;
}

CopyApp::~CopyApp() = default;

// The run sequence is still to come; until then start-up ends at once, as the base's does.
bool CopyApp::initInstance() { return AppBase::initInstance(); }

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
