/*
 * Fills the global settings, runs the modal progress dialog on them and reads back what it left on
 * disk and in its recorded events. Settings come first, then at most one hook on the dialog's
 * event callback, then the run, since the hooks act from inside the modal loop.
 */
#include "tests/app/CopyJobFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/EntryPoint.h"
#include "resources/resource.h"
#include "tests/support/CurrentFolder.h"

void CopyJobFixture::SetUp() {
  // Registers the common control classes, the progress bar's among them, before a dialog needs
  // them.
  InitCommonControls();
  tree.makeFolder("src");
}

void CopyJobFixture::settle(const std::string& destination, const std::string& separator, const std::string& mask,
                            bool deleteSources) {
  copyApp.settings.source = source();
  copyApp.settings.destination = destination;
  copyApp.settings.separator = separator;
  copyApp.settings.mask = mask;
  copyApp.settings.deleteSources = deleteSources;
}

int CopyJobFixture::runJob() {
  // Takes the folder from the settings, so settle must run first; the object has to outlive the
  // modal run.
  CurrentFolder inside(copyApp.settings.source);
  return dialog.runModal();
}

RecordingProgressDialog& CopyJobFixture::runJobAgain() {
  // Held by pointer, so references returned earlier stay valid when the vector grows. Hooks set on
  // the first dialog do not fire here.
  laterRuns.push_back(std::make_unique<RecordingProgressDialog>());
  CurrentFolder inside(copyApp.settings.source);
  laterRuns.back()->runModal();
  return *laterRuns.back();
}

namespace {

std::string captionOf(int number, int count) {
  return "Kelvane (" + std::to_string(number) + "/" + std::to_string(count) + ")";
}

}  // namespace

void CopyJobFixture::beforeFile(int number, int count, std::function<void()> act) {
  dialog.onEvent = [caption = captionOf(number, count), act](RecordingProgressDialog&, const ProgressEvent& event) {
    // The whole caption must match: with number 2 and count 3 only "(2/3)" fires, and a wrong
    // count never does.
    if (event.control == 0 && event.message == WM_SETTEXT && event.text == caption) act();
  };
}

// The bar stands at the file's zero-based index once it is done, while the
// caption still names it.
void CopyJobFixture::afterFile(int number, int count, std::function<void()> act) {
  const WPARAM position = static_cast<WPARAM>(number - 1);
  dialog.onEvent = [caption = captionOf(number, count), position, act](RecordingProgressDialog& shown,
                                                                      const ProgressEvent& event) {
    if (event.control != IDC_PROGRESS_BAR || event.message != PBM_SETPOS || event.wParam != position) return;
    const std::vector<std::string> captions = shown.textsOf(0);
    if (!captions.empty() && captions.back() == caption) act();
  };
}

// The bar's message after the last file, which comes before the job's flush.
void CopyJobFixture::beforeFlush(std::size_t count, std::function<void()> act) {
  dialog.onEvent = [count, act](RecordingProgressDialog& shown, const ProgressEvent& event) {
    if (event.control != IDC_PROGRESS_BAR || event.message != PBM_SETPOS) return;
    // For two files this means position 1 with three captions recorded so far.
    if (event.wParam + 1 != count || shown.textsOf(0).size() != count + 1) return;
    act();
  };
}

std::map<std::string, std::string> CopyJobFixture::filesUnder(const std::string& folder) const {
  std::map<std::string, std::string> files;
  std::filesystem::path top = tree.native(folder);
  // Links to folders are not followed, so a file reachable through one is listed once. A missing
  // folder throws.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    files[std::filesystem::relative(entry.path(), top).generic_u8string()] = contents.str();
  }
  return files;
}

std::vector<std::pair<std::string, std::string>> CopyJobFixture::shownPairs() const {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const ProgressEvent& event : dialog.events) {
    if (event.message != WM_SETTEXT) continue;
    // A move's flush empties both lines: no file is shown then.
    if (event.text.empty()) continue;
    if (event.control == IDC_SOURCE_PATH) pairs.emplace_back(event.text, "");
    // Fills the pair its source line opened; a target shown before any source is dropped.
    if (event.control == IDC_TARGET_PATH && !pairs.empty()) pairs.back().second = event.text;
  }
  return pairs;
}
