/*
 * Puts a file or a folder under the shared memory directory when that lies on another file system
 * than the test's tree. The constructors leave the path empty if no such place is found, so a test
 * asks empty() before using the rest, and the destructors remove only what has a path.
 */
#include "tests/support/FileElsewhere.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/win32.h"
#include "tests/support/PosixOnly.h"
#include "tests/support/Wine.h"

FileElsewhere::FileElsewhere(const std::string& treeRoot, const std::string& tag, const std::string& contents) {
  const std::string elsewhere = PosixOnly::folderOnAnotherFileSystem(treeRoot);
  if (elsewhere.empty()) return;
  where = std::filesystem::u8path(elsewhere) / (std::filesystem::u8path(treeRoot).filename().string() + "-" + tag);
  std::ofstream(where, std::ios::binary) << contents;
}

FileElsewhere::~FileElsewhere() {
  if (where.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(where, ignored);
}

FolderElsewhere::FolderElsewhere(const std::string& treeRoot, const std::string& tag) {
  std::string top = PosixOnly::folderOnAnotherFileSystem(treeRoot);
  // Under Wine the POSIX lookup above is a stub that returns an empty string, so the host's
  // directory is tried through Wine's Z: drive.
  if (top.empty() && Wine::isHost() && GetFileAttributesA("Z:\\dev\\shm") != INVALID_FILE_ATTRIBUTES) {
    top = "Z:\\dev\\shm";
  }
  if (top.empty()) return;
  const std::string name = std::filesystem::u8path(treeRoot).filename().string() + "-" + tag;
  // This also fails when the folder already exists; the path then stays empty and the destructor
  // leaves that folder alone.
  if (CreateDirectoryA((top + "\\" + name).c_str(), nullptr) == 0) return;
  where = top + "\\" + name;
  native = std::filesystem::u8path(top) / name;
}

FolderElsewhere::~FolderElsewhere() {
  std::error_code ignored;
  if (!where.empty()) std::filesystem::remove_all(native, ignored);
}

std::vector<std::string> FolderElsewhere::names() const {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(native)) {
    found.push_back(entry.path().filename().u8string());
  }
  // Directory iteration has no specified order, so sorting lets tests compare whole lists.
  std::sort(found.begin(), found.end());
  return found;
}

std::string FolderElsewhere::read(const std::string& name) const {
  std::ifstream in(native / name, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}
