// How long a SendMessageA to a window of another thread takes: one thread
// owns the window and reads its queue, another sends to it and waits for each
// answer, as the copy job's worker does with the progress dialog (four sends
// per file). Each case is timed over several rounds and the best and median
// rounds are printed in microseconds per send.
//
//   build/native/bench/bench_cross_thread_send [sends [rounds]]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProgressTemplate.h"
#include "platform/win32.h"

namespace {

constexpr int labelId = ProgressTemplate::firstLineId;
constexpr int detailId = ProgressTemplate::secondLineId;
constexpr int barId = ProgressTemplate::barId;

// The windows the sender aims at, made by the owner thread before it starts reading.
struct Targets {
  HWND window = nullptr;
  HWND label = nullptr;
  HWND detail = nullptr;
  HWND bar = nullptr;
};

LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) return static_cast<LRESULT>(wParam + 1);
  if (message == WM_CLOSE) {
    DestroyWindow(window);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

const char* plainClass() {
  static const char* name = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = plainProcedure;
    windowClass.lpszClassName = "CrossThreadSendTarget";
    RegisterClassA(&windowClass);
    return windowClass.lpszClassName;
  }();
  return name;
}

// The owner thread runs GetMessageA/DispatchMessageA until the window is closed.
void runMessageLoop(std::atomic<HWND>* ready) {
  HWND window = CreateWindowExA(0, plainClass(), "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                nullptr);
  ready->store(window);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SendDlgItemMessageA(dialog, barId, PBM_SETRANGE32, 0, 1000);
      reinterpret_cast<std::atomic<HWND>*>(lParam)->store(dialog);
      return TRUE;
    }
    case WM_USER:
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, static_cast<LONG_PTR>(wParam + 1));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

// The owner thread runs the dialog manager's modal loop until the dialog is cancelled.
void runModalDialog(std::atomic<HWND>* ready) {
  static const ProgressTemplate dialogTemplate("Copying", 240, 36);
  DialogBoxIndirectParamA(nullptr, dialogTemplate.get(), nullptr, dialogProcedure, reinterpret_cast<LPARAM>(ready));
}

struct Case {
  const char* name;
  void (*owner)(std::atomic<HWND>*);
  // Sends `count` messages to the targets; returns how many answers were wrong.
  std::function<int(const Targets&, int count)> send;
  UINT close;
  WPARAM closeParam;
};

int sendUser(const Targets& t, int count) {
  int wrong = 0;
  for (int i = 0; i < count; ++i) {
    if (SendMessageA(t.window, WM_USER, static_cast<WPARAM>(i), 0) != static_cast<LRESULT>(i) + 1) ++wrong;
  }
  return wrong;
}

int sendText(const Targets& t, int count) {
  int wrong = 0;
  char text[64];
  for (int i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, "folder\\file%06d.txt", i);
    if (SendMessageA(t.window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != TRUE) ++wrong;
  }
  return wrong;
}

// The copy job's pattern: the caption, two labels and the bar, one round of four per file.
int sendProgress(const Targets& t, int count) {
  int wrong = 0;
  char text[64];
  for (int i = 0; i + 4 <= count; i += 4) {
    std::snprintf(text, sizeof text, "Copying %d%%", i * 100 / count);
    if (SendMessageA(t.window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != TRUE) ++wrong;
    std::snprintf(text, sizeof text, "folder\\file%06d.txt", i);
    if (SendMessageA(t.label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != TRUE) ++wrong;
    std::snprintf(text, sizeof text, "%d of %d", i / 4, count / 4);
    if (SendMessageA(t.detail, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != TRUE) ++wrong;
    SendMessageA(t.bar, PBM_SETPOS, static_cast<WPARAM>(static_cast<long long>(i) * 1000 / count), 0);
  }
  return wrong;
}

// One round: a fresh owner thread, `count` sends from this thread, the owner closed; microseconds per send.
double round(const Case& c, int count, int* wrong) {
  std::atomic<HWND> ready{nullptr};
  std::thread owner(c.owner, &ready);
  while (ready.load() == nullptr) std::this_thread::yield();
  Targets t;
  t.window = ready.load();
  t.label = GetDlgItem(t.window, labelId);
  t.detail = GetDlgItem(t.window, detailId);
  t.bar = GetDlgItem(t.window, barId);
  auto start = std::chrono::steady_clock::now();
  *wrong += c.send(t, count);
  auto elapsed = std::chrono::steady_clock::now() - start;
  PostMessageA(t.window, c.close, c.closeParam, 0);
  owner.join();
  return std::chrono::duration<double, std::micro>(elapsed).count() / count;
}

}  // namespace

int main(int argc, char** argv) {
  int sends = argc > 1 ? std::atoi(argv[1]) : 200000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (sends < 4 || rounds < 1) {
    std::fprintf(stderr, "usage: %s [sends >= 4 [rounds >= 1]]\n", argv[0]);
    return 2;
  }
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  const Case cases[] = {
      {"message loop, WM_USER", runMessageLoop, sendUser, WM_CLOSE, 0},
      {"message loop, WM_SETTEXT", runMessageLoop, sendText, WM_CLOSE, 0},
      {"modal dialog, WM_USER", runModalDialog, sendUser, WM_COMMAND, IDCANCEL},
      {"modal dialog, progress (4 per file)", runModalDialog, sendProgress, WM_COMMAND, IDCANCEL},
  };
  std::printf("%d sends per round, %d rounds; microseconds per send\n", sends, rounds);
  std::printf("%-38s %8s %8s\n", "case", "best", "median");
  int wrong = 0;
  for (const Case& c : cases) {
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) times.push_back(round(c, sends, &wrong));
    std::sort(times.begin(), times.end());
    std::printf("%-38s %8.2f %8.2f\n", c.name, times.front(), times[times.size() / 2]);
  }
  if (wrong != 0) {
    std::fprintf(stderr, "%d sends got a wrong answer\n", wrong);
    return 1;
  }
  return 0;
}
