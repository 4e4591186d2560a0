/*
 * Runs the modal copy job with the source folder as the current directory, then restores the old
 * one.
 */
#include "app/JobInSource.h"

#include <string>

#include "app/CopyApp.h"
#include "app/ProgressDialog.h"

namespace {

// The whole current directory, however long; empty when it cannot be read.
std::string currentDirectory() {
  const DWORD needed = GetCurrentDirectoryA(0, nullptr);
  if (needed == 0) return {};
  std::string folder(needed, '\0');
  // The first call counts the final null, this one does not: "C:\a" gives 5, then 4.
  const DWORD written = GetCurrentDirectoryA(needed, &folder[0]);
  if (written == 0 || written >= needed) return {};
  folder.resize(written);
  return folder;
}

}  // namespace

bool runJobInSource(HWND owner, const std::function<void(const JobReport&)>& ended) {
  const std::string saved = currentDirectory();
  if (!SetCurrentDirectoryA(copyApp.settings.source.c_str())) return false;
  ProgressDialog progress(owner);
  progress.runModal();
  // Called before the directory is restored, so relative paths still start at the source.
  if (ended) ended(progress.report);
  if (!saved.empty()) SetCurrentDirectoryA(saved.c_str());
  return true;
}
