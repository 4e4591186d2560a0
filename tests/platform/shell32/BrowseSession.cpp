/*
 * Runs the folder browser with the session itself as the callback's data, so that the static
 * callback can record into the object run() was called on. Messages and selected paths are
 * gathered under a lock while run() is still blocked in the browser, and reported() and heard()
 * read them under the same lock. The static helpers turn lists and paths into strings that can be
 * compared, and free the lists.
 */
#include "tests/platform/shell32/BrowseSession.h"

#include <algorithm>
#include <cstring>

const char* const BrowseSession::caption = "Browse for Folder";

LPITEMIDLIST BrowseSession::run() {
  char name[MAX_PATH];
  std::strcpy(name, "(untouched)");
  BROWSEINFOA description{};
  description.pidlRoot = root;
  description.pszDisplayName = name;
  description.lpszTitle = title.c_str();
  description.ulFlags = flags;
  description.lpfn = callback;
  description.lParam = reinterpret_cast<LPARAM>(this);
  LPITEMIDLIST chosen = SHBrowseForFolderA(&description);
  displayName = name;
  return chosen;
}

int CALLBACK BrowseSession::callback(HWND browser, UINT message, LPARAM lParam, LPARAM data) {
  auto* session = reinterpret_cast<BrowseSession*>(data);
  {
    std::lock_guard<std::mutex> guard(session->lock);
    session->messages.push_back(message);
    if (message == BFFM_SELCHANGED) session->reportedPaths.push_back(pathOf(reinterpret_cast<LPCITEMIDLIST>(lParam)));
  }
  if (message == BFFM_INITIALIZED) {
    session->initialized = true;
    for (const Selection& selection : session->selections) {
      LPARAM target = selection.isPath ? reinterpret_cast<LPARAM>(selection.path.c_str())
                                       : reinterpret_cast<LPARAM>(selection.list);
      // The lock must be released by now: a selection can bring BFFM_SELCHANGED back into this
      // callback before SendMessageA returns, and this thread would then wait for itself.
      SendMessageA(browser, BFFM_SETSELECTIONA, selection.isPath ? TRUE : FALSE, target);
    }
  }
  return 0;
}

bool BrowseSession::reported(const std::string& path) const {
  std::lock_guard<std::mutex> guard(lock);
  // The match is exact, so the path has to be in the form pathOf() gives.
  return std::find(reportedPaths.begin(), reportedPaths.end(), path) != reportedPaths.end();
}

std::vector<UINT> BrowseSession::heard() const {
  std::lock_guard<std::mutex> guard(lock);
  return messages;
}

std::string BrowseSession::pathOf(LPCITEMIDLIST list) {
  char path[MAX_PATH] = {};
  if (!SHGetPathFromIDListA(list, path)) return "(none)";
  return path;
}

std::string BrowseSession::spelled(const std::string& path) {
  char full[MAX_PATH] = {};
  DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  // For a buffer that is too small GetFullPathNameA returns the size needed, so a length of
  // MAX_PATH or more is a failure like 0 and gives an empty string.
  return length == 0 || length >= sizeof full ? std::string() : std::string(full, length);
}

bool BrowseSession::release(LPITEMIDLIST list) {
  IMalloc* allocator = nullptr;
  if (SHGetMalloc(&allocator) != S_OK || allocator == nullptr) return false;
  allocator->Free(list);
  allocator->Release();
  return true;
}
