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

#include "bench/ProgressTemplate.h"
#include "platform/win32.h"

namespace {

constexpr WORD sourceId = ProgressTemplate::firstLineId;
constexpr WORD targetId = ProgressTemplate::secondLineId;
constexpr WORD barId = ProgressTemplate::barId;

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
  static const ProgressTemplate dialogTemplate("Kelvane", 300, 40);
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
