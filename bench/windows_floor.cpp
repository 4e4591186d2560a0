// The floor that a copy of many small files stands on under Win32: the job's
// walk (FindFirstFileA, every folder, every name), its names (the relative
// path with each backslash turned into the separator, folders made where the
// separator is one), each file copied whole with CopyFileA, and nothing else.
//
// "protocol" adds what the design makes the job do besides: a dialog owned by
// a thread of its own that receives four synchronous sends a file (the
// caption, the source and the target before the copy, the bar after it) and
// paints at the screen's pace, its lines and bar kept from redrawing
// themselves and repainted by a timer a frame long, the caption as the
// system paints it.
//
// A copy is placed one of two ways: "direct" to its final name, or "moved",
// written into one small folder of temporaries and moved into place with
// MoveFileExA. Under Wine the second wins where one folder holds thousands
// of names, since every create in a big folder looks the name up among all
// of them.
//
//   windows_floor SOURCE DESTINATION SEPARATOR direct|moved [protocol]
//
// Exit code 0 once every file is copied; the first failure ends it with 1.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "bench/ProgressTemplate.h"
#include "platform/win32.h"

namespace {

constexpr UINT_PTR repaintTimer = 1;
constexpr UINT repaintMilliseconds = 33;
constexpr WORD lineIds[] = {ProgressTemplate::firstLineId, ProgressTemplate::secondLineId, ProgressTemplate::barId};

// The source tree's files, relative to its root, folders first as they are found.
void walk(const std::string& root, const std::string& relative, std::vector<std::string>& files) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((root + relative + "*.*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> folders;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      folders.push_back(relative + name + "\\");
    } else {
      files.push_back(relative + name);
    }
  } while (FindNextFileA(search, &found) != 0);
  FindClose(search);
  for (const std::string& folder : folders) walk(root, folder, files);
}

void repaint(HWND dialog) {
  for (WORD id : lineIds) {
    HWND line = GetDlgItem(dialog, id);
    SendMessageA(line, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(line, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    SendMessageA(line, WM_SETREDRAW, FALSE, 0);
  }
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      for (WORD id : lineIds) SendDlgItemMessageA(dialog, id, WM_SETREDRAW, FALSE, 0);
      SetTimer(dialog, repaintTimer, repaintMilliseconds, nullptr);
      return TRUE;
    case WM_TIMER:
      if (wParam != repaintTimer) return FALSE;
      repaint(dialog);
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      PostQuitMessage(0);
      return TRUE;
    default:
      return FALSE;
  }
}

struct Owner {
  std::atomic<bool> ready{false};
  HWND dialog = nullptr;
};

DWORD WINAPI ownDialog(LPVOID parameter) {
  Owner& owner = *static_cast<Owner*>(parameter);
  static const ProgressTemplate dialogTemplate("Kelvane", 360, 48);
  owner.dialog = CreateDialogIndirectParamA(nullptr, dialogTemplate.get(), nullptr, dialogProcedure, 0);
  if (owner.dialog != nullptr) ShowWindow(owner.dialog, SW_SHOW);
  owner.ready.store(true);
  if (owner.dialog == nullptr) return 1;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageA(owner.dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  return 0;
}

class Floor {
 public:
  Floor(std::string from, std::string to, char separatorChar, bool viaTemporaries)
      : source(std::move(from)), destination(std::move(to)), separator(separatorChar), moved(viaTemporaries) {}

  bool run(Owner* owner) {
    std::vector<std::string> files;
    walk(source, "", files);
    if (moved) {
      temporaries = destination + "~floor.tmp\\";
      if (CreateDirectoryA(temporaries.c_str(), nullptr) == 0) return failed("CreateDirectoryA", temporaries);
    }
    HWND sourceLine = nullptr, targetLine = nullptr, bar = nullptr;
    if (owner != nullptr) {
      sourceLine = GetDlgItem(owner->dialog, ProgressTemplate::firstLineId);
      targetLine = GetDlgItem(owner->dialog, ProgressTemplate::secondLineId);
      bar = GetDlgItem(owner->dialog, ProgressTemplate::barId);
      SendMessageA(bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(files.size()));
    }
    char caption[64];
    for (std::size_t i = 0; i < files.size(); ++i) {
      const std::string from = source + files[i];
      const std::string to = destination + targetName(files[i]);
      if (owner != nullptr) {
        std::snprintf(caption, sizeof caption, "Kelvane (%u/%u)", static_cast<unsigned>(i + 1),
                      static_cast<unsigned>(files.size()));
        SendMessageA(owner->dialog, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption));
        SendMessageA(sourceLine, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(from.c_str()));
        SendMessageA(targetLine, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(to.c_str()));
      }
      if (!place(from, to, i)) return false;
      if (owner != nullptr) SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(i + 1), 0);
    }
    if (owner != nullptr) SendMessageA(owner->dialog, WM_TIMER, repaintTimer, 0);
    if (moved && RemoveDirectoryA(temporaries.c_str()) == 0) return failed("RemoveDirectoryA", temporaries);
    return true;
  }

 private:
  // The flattened name, or the relative path with the folders it needs made.
  std::string targetName(const std::string& relative) {
    std::string name = relative;
    for (std::size_t at = 0; at < name.size(); ++at) {
      if (name[at] != '\\') continue;
      name[at] = separator;
      if (separator != '\\') continue;
      const std::string folder = name.substr(0, at);
      if (made.insert(folder).second) CreateDirectoryA((destination + folder).c_str(), nullptr);
    }
    return name;
  }

  bool place(const std::string& from, const std::string& to, std::size_t index) {
    if (!moved) return CopyFileA(from.c_str(), to.c_str(), TRUE) != 0 || failed("CopyFileA", to);
    const std::string temporary = temporaries + std::to_string(index);
    if (CopyFileA(from.c_str(), temporary.c_str(), TRUE) == 0) return failed("CopyFileA", temporary);
    return MoveFileExA(temporary.c_str(), to.c_str(), 0) != 0 || failed("MoveFileExA", to);
  }

  static bool failed(const char* call, const std::string& path) {
    std::fprintf(stderr, "windows_floor: %s %s: error %lu\n", call, path.c_str(),
                 static_cast<unsigned long>(GetLastError()));
    return false;
  }

  std::string source;
  std::string destination;
  char separator;
  bool moved;
  std::string temporaries;
  std::set<std::string> made;
};

std::string asFolder(std::string path) {
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  const bool placement = argc >= 5 && (std::strcmp(argv[4], "direct") == 0 || std::strcmp(argv[4], "moved") == 0);
  if (!placement || std::strlen(argv[3]) != 1 ||
      (argc > 5 && std::strcmp(argv[5], "protocol") != 0)) {
    std::fprintf(stderr, "usage: windows_floor SOURCE DESTINATION SEPARATOR direct|moved [protocol]\n");
    return 2;
  }
  Floor floor(asFolder(argv[1]), asFolder(argv[2]), argv[3][0], std::strcmp(argv[4], "moved") == 0);
  if (argc <= 5) return floor.run(nullptr) ? 0 : 1;
  InitCommonControls();
  Owner owner;
  HANDLE thread = CreateThread(nullptr, 0, ownDialog, &owner, 0, nullptr);
  if (thread == nullptr) return 1;
  while (!owner.ready.load()) Sleep(1);
  const bool copied = owner.dialog != nullptr && floor.run(&owner);
  if (owner.dialog != nullptr) PostMessageA(owner.dialog, WM_CLOSE, 0, 0);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return copied ? 0 : 1;
}
