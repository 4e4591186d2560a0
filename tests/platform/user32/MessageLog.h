// Records the messages that windows of a test class see, as "role MESSAGE"
// lines, so that a test can compare a whole sequence with what Windows sends.
// A window gets its role the first time it shows up: the role announced by
// expectWindow() before it was created.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/win32.h"

class MessageLog {
 public:
  static MessageLog& instance();

  // Registers the recording class `className` (procedure: MessageLog::procedure).
  static void registerClass(const char* className);

  void expectWindow(const std::string& role);
  void clear();
  std::vector<std::string> entries();
  std::string roleOf(HWND window);
  HWND windowOf(const std::string& role);
  // Only these messages are recorded (all, when empty).
  void keepOnly(const std::set<UINT>& messages);
  // Makes the procedure answer `message` with `result` instead of DefWindowProcA.
  void answer(UINT message, LRESULT result);

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static std::string nameOf(UINT message);

 private:
  void record(HWND window, UINT message);
  bool answers(UINT message, LRESULT* result);

  std::mutex lock;
  std::vector<std::string> lines;
  std::map<HWND, std::string> roles;
  std::vector<std::string> pendingRoles;
  std::set<UINT> kept;
  std::map<UINT, LRESULT> answersByMessage;
};
