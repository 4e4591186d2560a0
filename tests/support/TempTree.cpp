/*
 * Makes a uniquely named folder under the system's temporary folder and removes it when the object
 * goes. The file methods take paths relative to the root, with either slash, and reach the disk
 * through toNative, while path() builds the backslash form for Win32 calls. The object itself
 * keeps only the root's text; the rest of the state is on disk, which is why methods that write
 * files can be const.
 */
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string uniqueName() {
  static std::atomic<unsigned> counter{0};
  std::random_device device;
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  std::ostringstream name;
  // The counter keeps names apart within one process even if the random number and the clock
  // repeat.
  name << "kelvane-test-" << std::hex << device() << '-' << (static_cast<unsigned long long>(ticks) & 0xffffff) << '-'
       << counter++;
  return name.str();
}

// On POSIX a backslash is an ordinary character in a name, so "a\b" must become "a/b" to mean two
// levels.
fs::path toNative(const std::string& root, const std::string& relative) {
  fs::path p = fs::u8path(root);
  std::string rel = relative;
  for (char& c : rel) {
    if (c == '\\') c = '/';
  }
  return p / fs::u8path(rel);
}

// Read-only files and folders would stop remove_all on Windows; writable first.
void makeWritable(const fs::path& top) {
  std::error_code ec;
  fs::permissions(top, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(top, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    // Setting permissions follows a link, so without this a link could change a file outside the
    // tree.
    if (it->is_symlink(ec)) continue;
    // The walk enters a folder only on the next increment, so a closed folder is opened up in
    // time.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
}

}  // namespace

TempTree::TempTree() {
  fs::path dir = fs::temp_directory_path() / uniqueName();
  fs::create_directories(dir);
  rootPath = dir.string();
  while (rootPath.size() > 1 && (rootPath.back() == '/' || rootPath.back() == '\\')) rootPath.pop_back();
}

TempTree::~TempTree() {
  fs::path top = fs::u8path(rootPath);
  makeWritable(top);
  std::error_code ec;
  fs::remove_all(top, ec);
  EXPECT_FALSE(ec) << "could not remove " << rootPath << ": " << ec.message();
}

std::string TempTree::path(const std::string& relative) const {
  std::string result = rootPath + "\\" + relative;
  // Starting at the root's length leaves the root as it is: "/tmp/x" and "a/b" give "/tmp/x\a\b".
  for (std::size_t i = rootPath.size(); i < result.size(); ++i) {
    if (result[i] == '/') result[i] = '\\';
  }
  return result;
}

void TempTree::makeFolder(const std::string& relative) const { fs::create_directories(toNative(rootPath, relative)); }

void TempTree::writeFile(const std::string& relative, const std::string& contents) const {
  fs::path file = toNative(rootPath, relative);
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << contents;
  ASSERT_TRUE(out.good()) << "could not write " << file.string();
}

std::string TempTree::readFile(const std::string& relative) const {
  std::ifstream in(toNative(rootPath, relative), std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

bool TempTree::exists(const std::string& relative) const {
  std::error_code ec;
  // The link itself is examined, so a link whose target is gone still exists here.
  return fs::exists(fs::symlink_status(toNative(rootPath, relative), ec));
}

bool TempTree::isFolder(const std::string& relative) const {
  std::error_code ec;
  return fs::is_directory(toNative(rootPath, relative), ec);
}

std::vector<std::string> TempTree::listFolder(const std::string& relative) const {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(toNative(rootPath, relative))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void TempTree::setReadOnly(const std::string& relative, bool readOnly) const {
  const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // Setting removes all three write bits but clearing returns only the owner's: 0664 becomes 0444,
  // then 0644.
  if (readOnly)
    fs::permissions(toNative(rootPath, relative), write, fs::perm_options::remove);
  else
    fs::permissions(toNative(rootPath, relative), fs::perms::owner_write, fs::perm_options::add);
}

fs::path TempTree::native(const std::string& relative) const {
  return relative.empty() ? fs::u8path(rootPath) : toNative(rootPath, relative);
}
