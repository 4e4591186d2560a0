// What the copy job's four sends a file cost by themselves: a worker thread
// sends the caption, two paths (WM_SETTEXT) and the bar's position
// (PBM_SETPOS) to a dialog that another thread owns and whose queue it
// reads, and waits for each answer, as the job does with the progress
// dialog. "shown" paints every new text; "hidden" is the same dialog never
// shown, which leaves the sends without the painting.
//
//   send_per_file [files [rounds [shown|hidden]]]
//
// Prints the best and median round in microseconds a file (four sends).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win32.h"

namespace {

constexpr WORD sourceId = 101;
constexpr WORD targetId = 102;
constexpr WORD barId = 103;

// A dialog template in memory with the progress dialog's shape: a caption,
// two static lines and a progress bar.
class DialogTemplate {
 public:
  DialogTemplate() {
    DLGTEMPLATE header{};
    header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    header.cdit = 3;
    header.cx = 300;
    header.cy = 70;
    raw(&header, sizeof header);
    word(0);  // no menu
    word(0);  // the standard dialog class
    text("Kelvane");
    item(sourceId, 0x0082, nullptr, SS_LEFT, 8);
    item(targetId, 0x0082, nullptr, SS_LEFT, 22);
    item(barId, 0, PROGRESS_CLASSA, 0, 40);
  }

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words.data()); }

 private:
  void item(WORD id, WORD ordinal, const char* className, DWORD style, short y) {
    while (words.size() % 2 != 0) words.push_back(0);
    DLGITEMTEMPLATE header{};
    header.style = WS_CHILD | WS_VISIBLE | style;
    header.x = 8;
    header.y = y;
    header.cx = 284;
    header.cy = 10;
    header.id = id;
    raw(&header, sizeof header);
    if (className != nullptr) {
      text(className);
    } else {
      word(0xFFFF);
      word(ordinal);
    }
    text("");
    word(0);  // no creation data
  }
  void raw(const void* bytes, size_t size) {
    const auto* from = static_cast<const WORD*>(bytes);
    words.insert(words.end(), from, from + size / sizeof(WORD));
  }
  void word(WORD value) { words.push_back(value); }
  void text(const char* ascii) {
    for (const char* c = ascii; *c != '\0'; ++c) word(static_cast<WORD>(*c));
    word(0);
  }

  // Whole words keep every item on the 4-byte boundary the format asks for.
  std::vector<WORD> words;
};

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_CLOSE) {
    DestroyWindow(dialog);
    return TRUE;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return TRUE;
  }
  return FALSE;
}

struct Owner {
  bool shown = true;
  std::atomic<bool> ready{false};
  HWND dialog = nullptr;
};

// The owner thread makes the dialog and reads its queue until it is closed.
DWORD WINAPI ownDialog(LPVOID parameter) {
  Owner& owner = *static_cast<Owner*>(parameter);
  static const DialogTemplate dialogTemplate;
  owner.dialog = CreateDialogIndirectParamA(nullptr, dialogTemplate.get(), nullptr, dialogProcedure, 0);
  if (owner.dialog != nullptr) {
    SendDlgItemMessageA(owner.dialog, barId, PBM_SETRANGE32, 0, 0x7FFFFFFF);
    if (owner.shown) ShowWindow(owner.dialog, SW_SHOW);
  }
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

// One round of `files` files, four sends each; microseconds a file, or a
// negative value when the dialog could not be made.
double round(int files, bool shown) {
  Owner owner;
  owner.shown = shown;
  HANDLE thread = CreateThread(nullptr, 0, ownDialog, &owner, 0, nullptr);
  if (thread == nullptr) return -1;
  while (!owner.ready.load()) Sleep(1);
  if (owner.dialog == nullptr) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return -1;
  }
  HWND source = GetDlgItem(owner.dialog, sourceId);
  HWND target = GetDlgItem(owner.dialog, targetId);
  HWND bar = GetDlgItem(owner.dialog, barId);
  char text[128];
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < files; ++i) {
    std::snprintf(text, sizeof text, "Kelvane (%d/%d)", i + 1, files);
    SendMessageA(owner.dialog, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    std::snprintf(text, sizeof text, "folder%03d\\file%05d.txt", i / 100, i);
    SendMessageA(source, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    std::snprintf(text, sizeof text, "C:\\destination\\folder%03d.file%05d.txt", i / 100, i);
    SendMessageA(target, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(i), 0);
  }
  const auto stop = std::chrono::steady_clock::now();
  PostMessageA(owner.dialog, WM_CLOSE, 0, 0);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return std::chrono::duration<double, std::micro>(stop - start).count() / files;
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  const bool shown = !(argc > 3 && std::strcmp(argv[3], "hidden") == 0);
  if (files <= 0 || rounds <= 0) {
    std::fprintf(stderr, "usage: send_per_file [files [rounds [shown|hidden]]]\n");
    return 2;
  }
  InitCommonControls();
  std::vector<double> times;
  for (int r = 0; r < rounds; ++r) {
    const double time = round(files, shown);
    if (time < 0) {
      std::fprintf(stderr, "send_per_file: the dialog could not be made\n");
      return 1;
    }
    times.push_back(time);
  }
  std::sort(times.begin(), times.end());
  std::printf("send_per_file %s: %d files x 4 sends, best %.1f us a file, median %.1f us a file\n",
              shown ? "shown" : "hidden", files, times.front(), times[times.size() / 2]);
  return 0;
}
