#include "tests/app/CopyJobFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/EntryPoint.h"
#include "resources/resource.h"
#include "tests/support/CurrentFolder.h"

void CopyJobFixture::SetUp() {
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
  CurrentFolder inside(copyApp.settings.source);
  return dialog.runModal();
}

std::map<std::string, std::string> CopyJobFixture::filesUnder(const std::string& folder) const {
  std::map<std::string, std::string> files;
  std::filesystem::path top = tree.native(folder);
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
    if (event.control == IDC_TARGET_PATH && !pairs.empty()) pairs.back().second = event.text;
  }
  return pairs;
}
