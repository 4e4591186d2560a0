// One call of SHBrowseForFolderA with a callback that records what the
// browser tells it and, once initialised, asks for the selections the test
// lists. The callback runs on the test's thread, inside the browser's modal
// loop; what it records may be read from a dialog driver's thread meanwhile.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/win32.h"

class BrowseSession {
 public:
  static const char* const caption;  // what both builds' browsers are called
  static const int treeId = 0x3741;  // the folder view: Windows' tree, our list
  static const int titleId = 0x3742;

  struct Selection {
    bool isPath;
    std::string path;              // when isPath
    LPCITEMIDLIST list = nullptr;  // otherwise
  };

  std::string title = "Pick a folder";
  LPCITEMIDLIST root = nullptr;
  UINT flags = BIF_RETURNONLYFSDIRS;
  std::vector<Selection> selections;  // sent on BFFM_INITIALIZED, in order

  // Runs the browser. The chosen list is the caller's until release().
  LPITEMIDLIST run();

  // Written by run()
  std::string displayName;  // "(untouched)" when the browser wrote nothing
  bool initialized = false;

  // Whether BFFM_SELCHANGED has reported the folder; safe on any thread.
  bool reported(const std::string& path) const;
  std::vector<UINT> heard() const;

  // The path of a list, or "(none)" when SHGetPathFromIDListA fails.
  static std::string pathOf(LPCITEMIDLIST list);
  // A path as this build's shell spells the folder: "\" on Windows, "/" here.
  static std::string spelled(const std::string& path);
  // SHGetMalloc, Free, Release; true when an allocator was given.
  static bool release(LPITEMIDLIST list);

 private:
  static int CALLBACK callback(HWND browser, UINT message, LPARAM lParam, LPARAM data);

  mutable std::mutex lock;
  std::vector<UINT> messages;
  std::vector<std::string> reportedPaths;
};
